#include "tools/song_server/song_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <thread>

#include "engine/net/web_request.h"
#include "tests/support/realtime_steps.h"
#include "tests/support/test_packages.h"

namespace fs = std::filesystem;

namespace {

class SongServerTest : public ::testing::Test {
 protected:
  SongServerTest() : server(dir.path() / "songs", [this](const std::string& line) {
                       std::lock_guard<std::mutex> lock(mutex);
                       lines.push_back(line);
                     }) {
    fs::create_directories(dir.path() / "songs");
    tt::test::WriteFile(dir.path() / "songs" / "Neon Skyline", "full package");
    tt::test::WriteFile(dir.path() / "songs" / "Neon Skyline - demo", "demo package");
    tt::test::WriteFile(dir.path() / "songs" / "Static Layout.txt", "static package");
    tt::test::WriteFile(dir.path() / "secret", "outside");
    tt::test::WriteFile(dir.path() / "secret.txt", "outside");
    fs::create_symlink(dir.path() / "secret", dir.path() / "songs" / "Link");
    std::string error;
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
    for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) response.append(buf, static_cast<size_t>(n));
    ::close(fd);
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
  EXPECT_EQ(Raw("POST", "/Neon%20Skyline.txt").first, 405);
  EXPECT_EQ(Raw("DELETE", "/Neon%20Skyline.txt").first, 405);

  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(lines.size(), 13u);
  EXPECT_NE(lines[0].find("GET \"/Neon Skyline - demo.txt\" -> 200 (12 bytes)"), std::string::npos) << lines[0];
}

TEST(SongServer, BindFailsClearlyOnABusyPort) {
  tt::test::TempDir dir;
  tools::SongServer first(dir.path(), nullptr), second(dir.path(), nullptr);
  std::string error;
  int port = first.Bind("127.0.0.1", 0, error);
  ASSERT_GT(port, 0);
  EXPECT_EQ(second.Bind("127.0.0.1", port, error), -1);
  EXPECT_NE(error.find(std::to_string(port)), std::string::npos);
}
