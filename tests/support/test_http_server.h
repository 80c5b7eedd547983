#pragma once
// A real HTTP server on 127.0.0.1 (a free port) for download tests, with canned misbehaviours.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace tt::test {

class TestHttpServer {
 public:
  TestHttpServer();
  ~TestHttpServer();

  // path is the decoded request path ("/Neon Skyline - demo.txt").
  void Serve(const std::string& path, std::string body);
  // Announces body.size() bytes, sends the first sentBytes, then sends nothing more until the
  // server stops.
  void Stall(const std::string& path, std::string body, size_t sentBytes);
  // Announces body.size() bytes, sends the first sentBytes, then closes the connection.
  void CloseEarly(const std::string& path, std::string body, size_t sentBytes);
  // Sends body with chunked transfer encoding: no size is announced.
  void Chunked(const std::string& path, std::string body);
  // Sends body in chunks of chunkBytes, one every delayMs milliseconds.
  void Trickle(const std::string& path, std::string body, size_t chunkBytes, int delayMs);

  int port() const { return _port; }
  // "http://127.0.0.1:PORT" + path (path as given, unencoded).
  std::string Url(const std::string& path) const;
  std::string BaseUrl() const { return Url("/"); }
  int RequestCount() const { return _requests.load(); }

 private:
  std::unique_ptr<httplib::Server> _server;
  std::thread _thread;
  std::shared_ptr<std::atomic<bool>> _stopping;
  std::atomic<int> _requests{0};
  int _port = 0;
};

}  // namespace tt::test
