/*
 * Runs the song server on loopback sockets and checks what a client gets back: package bytes,
 * status codes, log lines, byte ranges, connection limits and the files of a web build. The
 * fixtures bind to port 0, so the system picks a free port, and run the blocking Listen on a
 * thread of their own; their destructors call Stop first, which lets Listen return, and only then
 * join that thread. Plain sockets carry the requests whose odd paths, headers or pace must reach
 * the server unchanged. The web build checks call static functions and need no running server.
 */
#include "tools/song_server/song_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/net/web_request.h"
#include "tests/support/realtime_steps.h"
#include "tests/support/test_packages.h"

namespace fs = std::filesystem;

namespace {

// One server over a songs folder, with files named secret beside that folder so that an escaping
// path would find something to serve. Members are destroyed in reverse order, so the server must
// stay declared after the mutex and the lines its log callback writes to, and after dir, which its
// constructor reads.
class SongServerTest : public ::testing::Test {
 protected:
  SongServerTest() : server(dir.path() / "songs", [this](const std::string& line) {
                       // The callback runs on the server's threads while the test body reads
                       // lines, so both sides take the mutex.
                       std::lock_guard<std::mutex> lock(mutex);
                       lines.push_back(line);
                     }) {
    fs::create_directories(dir.path() / "songs");
    tt::test::WriteFile(dir.path() / "songs" / "Neon Skyline", "full package");
    tt::test::WriteFile(dir.path() / "songs" / "Neon Skyline - demo", "demo package");
    // Stored with its extension, unlike the two packages above, so that both file names Resolve
    // tries for an address are covered.
    tt::test::WriteFile(dir.path() / "songs" / "Static Layout.txt", "static package");
    tt::test::WriteFile(dir.path() / "secret", "outside");
    tt::test::WriteFile(dir.path() / "secret.txt", "outside");
    fs::create_symlink(dir.path() / "secret", dir.path() / "songs" / "Link");
    std::string error;
    // Bind already puts the socket into the listening state, so a client that connects before the
    // thread reaches Listen waits in the backlog instead of being refused.
    port = server.Bind("127.0.0.1", 0, error);
    EXPECT_GT(port, 0) << error;
    thread = std::thread([this] { server.Listen(); });
  }
  ~SongServerTest() override {
    server.Stop();
    thread.join();
  }

  // Sends one request as written, byte for byte (clients would normalise the path), and returns
  // the status code and the body.
  std::pair<int, std::string> Raw(const std::string& method, const std::string& target) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    std::string request = method + " " + target + " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n";
    EXPECT_EQ(::send(fd, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
    std::string response;
    char buf[4096];
    // The server closes after its answer, so reading until recv returns 0 collects the whole
    // response; an error ends the loop as well.
    for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) response.append(buf, static_cast<size_t>(n));
    ::close(fd);
    // In "HTTP/1.1 404 ..." the code is the three characters from offset 9. An answer too short to
    // hold it gives status 0, which matches no case.
    int status = response.size() > 12 ? std::stoi(response.substr(9, 3)) : 0;
    size_t body = response.find("\r\n\r\n");
    return {status, body == std::string::npos ? "" : response.substr(body + 4)};
  }

  tt::test::TempDir dir;
  std::mutex mutex;
  std::vector<std::string> lines;
  tools::SongServer server;
  int port = 0;
  std::thread thread;
};

}  // namespace

TEST_F(SongServerTest, ServesPackagesUnderTheirAddressNames) {
  tt::test::TestWorld world;
  // Through the game's own client, with the spaces of the ids in the address.
  auto request = engine::WebRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/Neon Skyline - demo.txt");
  request->SendWebRequest();
  ASSERT_TRUE(tt::test::StepRealtimeUntil(world, [&] { return request->isDone(); }));
  EXPECT_EQ(request->result(), engine::WebRequestResult::Success);
  EXPECT_EQ(request->data(), "demo package");

  // Each 404 is refused at its own point. "/..%2Fsecret.txt" decodes to a name with a slash in it,
  // "/%2E%2E.txt" leaves ".." once the extension is cut off, and "%00" decodes to a NUL byte,
  // which a file call taking a C string would read as the end of the name.
  struct Case {
    std::string target;
    int status;
    std::string body;
  } cases[] = {
      {"/Neon%20Skyline.txt", 200, "full package"},
      {"/Static%20Layout.txt", 200, "static package"},
      {"/Neon%20Skyline", 404, ""},          // the package name itself is no address
      {"/Unknown.txt", 404, ""},
      {"/../secret.txt", 404, ""},
      {"/..%2Fsecret.txt", 404, ""},
      {"/%2E%2E.txt", 404, ""},
      {"/Link.txt", 404, ""},                // a symlink leading out of the folder
      {"/songs/Neon%20Skyline.txt", 404, ""},
      {"/Neon%20Skyline%00.txt", 404, ""},
  };
  for (const auto& c : cases) {
    auto [status, body] = Raw("GET", c.target);
    EXPECT_EQ(status, c.status) << c.target;
    if (c.status == 200) {
      EXPECT_EQ(body, c.body) << c.target;
    }
  }
  // The package exists, so the 405 comes from the method alone.
  EXPECT_EQ(Raw("POST", "/Neon%20Skyline.txt").first, 405);
  EXPECT_EQ(Raw("DELETE", "/Neon%20Skyline.txt").first, 405);

  std::lock_guard<std::mutex> lock(mutex);
  // One line per request: 1 through the game's client, 10 from the cases and 2 with refused
  // methods make 13.
  EXPECT_EQ(lines.size(), 13u);
  // The log shows the decoded path, and "demo package" is 12 bytes long.
  EXPECT_NE(lines[0].find("GET \"/Neon Skyline - demo.txt\" -> 200 (12 bytes)"), std::string::npos) << lines[0];
}

// Both servers live at once, so the first still holds the port when the second asks for it. The
// error text has to name the port.
TEST(SongServer, BindFailsClearlyOnABusyPort) {
  tt::test::TempDir dir;
  tools::SongServer first(dir.path(), nullptr), second(dir.path(), nullptr);
  std::string error;
  int port = first.Bind("127.0.0.1", 0, error);
  ASSERT_GT(port, 0);
  EXPECT_EQ(second.Bind("127.0.0.1", port, error), -1);
  EXPECT_NE(error.find(std::to_string(port)), std::string::npos);
}

namespace {

// A server of its own with the given limits over a folder holding one package of `size` bytes.
struct LimitedServer {
  tt::test::TempDir dir;
  std::string package;
  tools::SongServer server;
  int port = 0;
  std::thread thread;

  explicit LimitedServer(tools::SongServer::Limits limits, size_t size = 1 << 20)
      : server(dir.path(), nullptr, limits) {
    // The letters repeat every 26 bytes, so a range that starts one byte off gives a different
    // body; byte 100, for example, is 'w' (100 = 3 * 26 + 22).
    for (size_t i = 0; i < size; ++i) package += static_cast<char>('a' + i % 26);
    tt::test::WriteFile(dir.path() / "Song", package);
    std::string error;
    port = server.Bind("127.0.0.1", 0, error);
    EXPECT_GT(port, 0) << error;
    thread = std::thread([this] { server.Listen(); });
  }
  ~LimitedServer() {
    server.Stop();
    thread.join();
  }
  // A connection from the given loopback address (any 127.x.y.z is this machine).
  int Connect(const char* from = "127.0.0.1") const {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &local.sin_addr);
    // The port is left at 0, so the system picks one; only the source address matters here, as the
    // server counts connections by address.
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // A server that never closes makes recv fail after 5 seconds instead of hanging the test.
    timeval timeout{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    return fd;
  }
  // The whole answer to one GET of the package with the extra header lines.
  std::string Get(const std::string& extra, const char* from = "127.0.0.1") const {
    int fd = Connect(from);
    std::string request = "GET /Song.txt HTTP/1.1\r\nHost: localhost\r\n" + extra + "Connection: close\r\n\r\n";
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string response;
    char buf[65536];
    for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) response.append(buf, static_cast<size_t>(n));
    ::close(fd);
    return response;
  }
};

// The text after the blank line that ends the header, or an empty string when there is no such
// line.
std::string Body(const std::string& response) {
  size_t at = response.find("\r\n\r\n");
  return at == std::string::npos ? "" : response.substr(at + 4);
}

}  // namespace

// The package is 1 MiB by default, large enough for the size check at the end to tell a refusal
// from an answer that carries the file.
TEST(SongServerLimits, OneRangeIsServedAndManyAreRefused) {
  LimitedServer s({});
  EXPECT_EQ(Body(s.Get("")), s.package);
  const std::string one = s.Get("Range: bytes=100-199\r\n");
  EXPECT_EQ(one.substr(9, 3), "206");
  EXPECT_EQ(Body(one), s.package.substr(100, 100));
  // The header grows to about 7 500 bytes (15 + 2 499 * 3), which stays below the server's 16 KiB
  // of connection memory. The request therefore reaches the range check and gets 416 rather than
  // 431.
  std::string many = "Range: bytes=0-";
  for (int i = 1; i < 2500; ++i) many += ",0-";
  const std::string answer = s.Get(many + "\r\n");
  EXPECT_EQ(answer.substr(9, 3), "416");
  EXPECT_LT(answer.size(), 1000u);  // not 2 500 copies of the file
}

// The trickling clients send a byte every 200 ms, so a time-out counted from the last read would
// never end them; only the deadline on the whole header does.
TEST(SongServerLimits, SlowClientsDoNotStarveOthers) {
  LimitedServer s({.headerSeconds = 1.5, .connectionsPerClient = 4});
  // Fourteen clients from one address and fourteen from as many others, each trickling its header.
  std::vector<int> slow;
  for (int i = 0; i < 14; ++i) slow.push_back(s.Connect("127.0.0.5"));
  for (int i = 0; i < 14; ++i) slow.push_back(s.Connect(("127.0.1." + std::to_string(i + 1)).c_str()));
  std::atomic<bool> trickle{true};
  std::thread trickler([&] {
    while (trickle) {
      for (int fd : slow) ::send(fd, "G", 1, MSG_NOSIGNAL);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  });
  const auto start = std::chrono::steady_clock::now();
  // This client has an address of its own, so the limit of four per address does not count the
  // others against it. Its answer must come within 1 second, before the 1.5 second deadline could
  // have freed any slow connection.
  const std::string answer = s.Get("", "127.0.0.9");
  const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(Body(answer), s.package);
  EXPECT_LT(waited, 1.0);  // served while the slow ones still hold their connections
  // One address gets four connections at a time: ten of its fourteen were closed at once.
  std::vector<bool> closed(14, false);
  // The refusals arrive at their own pace, so the first fourteen sockets are polled for up to 50
  // rounds of 10 ms.
  for (int tries = 0; tries < 50 && std::count(closed.begin(), closed.end(), true) < 10; ++tries) {
    for (size_t i = 0; i < closed.size(); ++i) {
      char byte;
      // MSG_DONTWAIT keeps sockets that are still open from blocking the round. A result of 0 is
      // an orderly close, and ECONNRESET is a close with trickled bytes still unread.
      const ssize_t n = closed[i] ? 0 : ::recv(slow[i], &byte, 1, MSG_DONTWAIT);
      closed[i] = n == 0 || (n < 0 && errno == ECONNRESET);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(std::count(closed.begin(), closed.end(), true), 10);
  // The trickling clients were cut off: every one of them sees its connection end.
  for (int fd : slow) {
    char buf[256];
    ssize_t n;
    // Nothing is kept; the loop only waits for the end of the connection. If the 5 second receive
    // time-out strikes first, errno is a different one and the check fails. The trickler still
    // runs here, so the clients are not cut off for being idle.
    while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) {
    }
    EXPECT_TRUE(n == 0 || errno == ECONNRESET) << "still open after the header deadline";
  }
  trickle = false;
  // Joined before the descriptors are closed, or the trickler could send into a number already
  // reused by another socket.
  trickler.join();
  for (int fd : slow) ::close(fd);
}

// Every file holds its own name. A secret.html lies one level above the web folder, so both the
// ".." path and the symlink point at a file that exists.
TEST(SongServerWeb, ResolvesTheWebBuildsOwnFilesOnly) {
  tt::test::TempDir dir;
  const fs::path web = dir.path() / "web";
  fs::create_directories(web / "cmake");
  for (const char* name : {"index.html", "tempotrail.js", "tempotrail.js.gz", "tempotrail.wasm", "tempotrail.data",
                           "tempotrail.data.gz", ".hidden", "cmake/build.ninja"})
    tt::test::WriteFile(web / name, name);
  tt::test::WriteFile(dir.path() / "secret.html", "outside");
  fs::create_symlink(dir.path() / "secret.html", web / "link.html");

  struct Case {
    const char* path;
    bool gzip;
    const char* file;  // nullptr: not served
    bool gzipped;
  } cases[] = {
      {"/", false, "index.html", false},
      {"/tempotrail.js", false, "tempotrail.js", false},
      {"/tempotrail.js", true, "tempotrail.js.gz", true},
      {"/index.html", true, "index.html", false},          // no .gz beside it
      {"/tempotrail.data", true, "tempotrail.data", false},  // untyped data is sent as it is
      {"/tempotrail.wasm", true, "tempotrail.wasm", false},
      {"/.hidden", false, nullptr, false},
      {"/cmake/build.ninja", false, nullptr, false},
      {"/../secret.html", false, nullptr, false},
      {"/link.html", false, nullptr, false},
      {"/missing.js", true, nullptr, false},
      {"tempotrail.js", false, nullptr, false},
  };
  for (const auto& c : cases) {
    // Starts as the opposite of the expected value, so the check fails if ResolveWeb leaves the
    // flag unwritten.
    bool gzipped = !c.gzipped;
    const auto file = tools::SongServer::ResolveWeb(web, c.path, c.gzip, gzipped);
    if (!c.file) {
      EXPECT_FALSE(file) << c.path;
      continue;
    }
    ASSERT_TRUE(file) << c.path;
    EXPECT_EQ(file->filename(), c.file) << c.path;
    EXPECT_EQ(gzipped, c.gzipped) << c.path;
  }
  EXPECT_STREQ(tools::SongServer::ContentType("tempotrail.wasm"), "application/wasm");
  EXPECT_STREQ(tools::SongServer::ContentType("index.html"), "text/html; charset=utf-8");
  EXPECT_STREQ(tools::SongServer::ContentType("tempotrail.js"), "text/javascript; charset=utf-8");
  EXPECT_STREQ(tools::SongServer::ContentType("tempotrail.data"), "application/octet-stream");
}
