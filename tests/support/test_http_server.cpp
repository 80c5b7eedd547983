/*
 * Runs an httplib server on a background thread, bound to a loopback port, and registers GET
 * routes that answer normally or misbehave in a set way. Each handler captures its own copy of the
 * body, so the caller's string need not outlive the call. Stall and Trickle also share the
 * _stopping flag with the destructor, which raises it to release their waiting handlers before it
 * stops the server and joins the thread.
 */
#include "tests/support/test_http_server.h"

#include <httplib.h>

#include <chrono>
#include <regex>
#include <stdexcept>

namespace tt::test {

namespace {
std::string Pattern(const std::string& path) {
  // Routes are regular expressions; the test paths are literal.
  static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
  // $& is the matched character and the backslash before it is literal, so "/demo.txt" becomes
  // "/demo\.txt" and no longer matches "/demo-txt".
  return std::regex_replace(path, special, R"(\$&)");
}
}  // namespace

TestHttpServer::TestHttpServer()
    : _server(std::make_unique<httplib::Server>()), _stopping(std::make_shared<std::atomic<bool>>(false)) {
  _server->set_logger([this](const httplib::Request&, const httplib::Response&) { ++_requests; });
  // Short socket waits, so stopping never hangs on an idle keep-alive connection.
  _server->set_keep_alive_max_count(1);
  // Zero seconds plus 200000 microseconds, so 0.2 s.
  _server->set_read_timeout(0, 200000);
  _port = _server->bind_to_any_port("127.0.0.1");
  if (_port <= 0) throw std::runtime_error("test server: no free port");
  // listen_after_bind blocks until stop, hence the thread. The port is already known from the
  // bind, and the wait below ensures that a constructed server is accepting requests.
  _thread = std::thread([this] { _server->listen_after_bind(); });
  while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestHttpServer::~TestHttpServer() {
  *_stopping = true;
  _server->stop();
  if (_thread.joinable()) _thread.join();
}

void TestHttpServer::Serve(const std::string& path, std::string body) {
  _server->Get(Pattern(path), [body](const httplib::Request&, httplib::Response& res) {
    res.set_content(body, "application/octet-stream");
  });
}

void TestHttpServer::Stall(const std::string& path, std::string body, size_t sentBytes) {
  // The handler holds the flag through its own shared_ptr, not through this.
  auto stopping = _stopping;
  _server->Get(Pattern(path), [body, sentBytes, stopping](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(body.size(), "application/octet-stream",
                             [body, sentBytes, stopping](size_t offset, size_t, httplib::DataSink& sink) {
                               // offset counts the bytes already sent. With sentBytes 300, the
                               // first call writes 300 bytes and the next, at offset 300, falls
                               // through to the wait.
                               if (offset < sentBytes) return sink.write(body.data() + offset, sentBytes - offset);
                               while (!*stopping) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                               return false;
                             });
  });
}

void TestHttpServer::CloseEarly(const std::string& path, std::string body, size_t sentBytes) {
  _server->Get(Pattern(path), [body, sentBytes](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(body.size(), "application/octet-stream",
                             [body, sentBytes](size_t offset, size_t, httplib::DataSink& sink) {
                               if (offset < sentBytes) return sink.write(body.data() + offset, sentBytes - offset);
                               return false;  // drops the connection
                             });
  });
}

void TestHttpServer::Chunked(const std::string& path, std::string body) {
  _server->Get(Pattern(path), [body](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/octet-stream", [body](size_t offset, httplib::DataSink& sink) {
      // done() writes the closing chunk. An empty body gets there on the first call.
      if (offset >= body.size()) {
        sink.done();
        return true;
      }
      // A body of 10000 bytes goes out as 4096, 4096 and 1808.
      return sink.write(body.data() + offset, std::min<size_t>(4096, body.size() - offset));
    });
  });
}

void TestHttpServer::Trickle(const std::string& path, std::string body, size_t chunkBytes, int delayMs) {
  auto stopping = _stopping;
  _server->Get(Pattern(path), [=](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(body.size(), "application/octet-stream",
                             [=](size_t offset, size_t, httplib::DataSink& sink) {
                               // Checked before each pause, so shutdown waits for about one
                               // delayMs at most.
                               if (*stopping) return false;
                               std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
                               size_t n = std::min(chunkBytes, body.size() - offset);
                               return sink.write(body.data() + offset, n);
                             });
  });
}

std::string TestHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(_port) + path;
}

}  // namespace tt::test
