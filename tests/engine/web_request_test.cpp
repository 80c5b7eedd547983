/*
 * Runs WebRequest against a local HTTP server and checks the result kind, status code, byte
 * counts, progress and data with which transfers end. A test sends a request, steps the world in
 * real time until a condition holds, then reads the outcome from the request itself. The server's
 * ways of answering (whole, cut short, trickled, stalled, chunked) produce the different endings.
 */
#include "engine/net/web_request.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/realtime_steps.h"
#include "tests/support/test_http_server.h"
#include "tests/support/test_packages.h"

using engine::WebRequest;
using engine::WebRequestResult;
using tt::test::StepRealtimeUntil;

namespace {
// A time-out here is recorded but does not stop the test: the unfinished request is still returned
// and the caller's checks run on it.
std::shared_ptr<WebRequest> Fetch(tt::test::TestWorld& world, const std::string& url) {
  auto request = WebRequest::Get(url);
  request->SendWebRequest();
  EXPECT_TRUE(StepRealtimeUntil(world, [&] { return request->isDone(); })) << url;
  return request;
}
std::string Body(size_t n) {
  std::string s(n, '\0');
  // The narrowed product wraps at 256, so byte 37 is 259 - 256 = 3. The body therefore holds zero
  // bytes and values above 127, and code that treated it as a C string would not give back an
  // equal copy.
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 7);
  return s;
}
}  // namespace

TEST(WebRequest, DownloadsABodyFromAPathWithSpaces) {
  tt::test::TestWorld world;
  tt::test::TestHttpServer server;
  const std::string body = Body(300000);
  server.Serve("/Neon Skyline - demo.txt", body);
  auto request = Fetch(world, server.Url("/Neon Skyline - demo.txt"));
  EXPECT_EQ(request->result(), WebRequestResult::Success) << request->error();
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->data(), body);
  EXPECT_EQ(request->downloadedBytes(), body.size());
  EXPECT_FLOAT_EQ(request->downloadProgress(), 1.0f);
}

TEST(WebRequest, FailuresHaveTheirKind) {
  tt::test::TestWorld world;
  tt::test::TestHttpServer server;
  server.CloseEarly("/short", Body(100000), 1000);
  // The port is read while the inner server lives. Once the block ends that server is gone, so
  // connecting fails before any status arrives and the expected code is 0.
  int closedPort;
  {
    tt::test::TestHttpServer gone;
    closedPort = gone.port();
  }
  // The kind and the code are separate facts: "/short" sends its 200 status and then closes after
  // 1000 of 100000 bytes, so it is a connection error that still has a response code.
  struct Case {
    std::string url;
    WebRequestResult result;
    long code;
  } cases[] = {
      {server.Url("/missing"), WebRequestResult::ProtocolError, 404},
      {server.Url("/short"), WebRequestResult::ConnectionError, 200},
      {"http://127.0.0.1:" + std::to_string(closedPort) + "/x", WebRequestResult::ConnectionError, 0},
      {"file:///etc/hostname", WebRequestResult::ConnectionError, 0},
  };
  for (const auto& c : cases) {
    auto request = Fetch(world, c.url);
    EXPECT_EQ(request->result(), c.result) << c.url;
    EXPECT_EQ(request->responseCode(), c.code) << c.url;
    EXPECT_FALSE(request->error().empty()) << c.url;
  }
}

TEST(WebRequest, ProgressRisesWhileBytesArrive) {
  tt::test::TestWorld world;
  tt::test::TestHttpServer server;
  // 40000 bytes in pieces of 4000 make ten pieces, each worth about 0.1 of progress, which leaves
  // several values between 0.2 and 0.9 to be seen.
  server.Trickle("/slow", Body(40000), 4000, 10);
  auto request = WebRequest::Get(server.Url("/slow"));
  request->SendWebRequest();
  std::vector<float> seen;
  ASSERT_TRUE(StepRealtimeUntil(world, [&] {
    // The condition doubles as the sampler: it records progress before it asks whether the request
    // is done, so the last value is recorded too.
    seen.push_back(request->downloadProgress());
    return request->isDone();
  }));
  EXPECT_EQ(request->result(), WebRequestResult::Success);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](float p) { return p > 0.2f && p < 0.9f; }));
}

TEST(WebRequest, AbortEndsAStalledTransferAtOnce) {
  tt::test::TestWorld world;
  tt::test::TestHttpServer server;
  server.Stall("/stall", Body(100000), 5000);
  auto request = WebRequest::Get(server.Url("/stall"));
  request->SendWebRequest();
  ASSERT_TRUE(StepRealtimeUntil(world, [&] { return request->downloadedBytes() >= 5000; }));
  EXPECT_FALSE(request->isDone());
  // 5000 of 100000 bytes is 0.05. The tolerance equals ten bytes, so this relies on the server
  // stopping at exactly 5000.
  EXPECT_NEAR(request->downloadProgress(), 0.05f, 1e-4);
  request->Abort();
  // No step lies between Abort and this check, so the abort has to finish the request within the
  // call.
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
  request->Dispose();
  EXPECT_EQ(request->downloadedBytes(), 0u);
  world.Steps(3);  // the service no longer knows it
}

TEST(WebRequest, OutlivesItsWorld) {
  tt::test::TestHttpServer server;
  server.Stall("/stall", Body(1000), 10);
  // Declared outside the block so that it survives the world. The world's end has to finish the
  // stalled transfer, since no later step could.
  std::shared_ptr<WebRequest> request;
  {
    tt::test::TestWorld world;
    request = WebRequest::Get(server.Url("/stall"));
    request->SendWebRequest();
    world.Steps(2);
  }
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
}

// A body beyond the limit ends the transfer: it used to be appended without one (a 2 GB answer
// took 4 GB of memory before being refused).
TEST(WebRequest, ABodyOverTheLimitFailsWhetherItsSizeIsAnnouncedOrNot) {
  tt::test::TestWorld world;
  tt::test::TestHttpServer server;
  tt::test::TempDir dir;
  server.Serve("/announced", Body(300000));
  server.Chunked("/chunked", Body(300000));
  server.Chunked("/small", Body(50000));
  // A chunked answer carries no total size, so there the excess can be noticed only while bytes
  // arrive. Both kinds of answer are tried in memory and to a file.
  for (const char* path : {"/announced", "/chunked"}) {
    for (bool toFile : {false, true}) {
      SCOPED_TRACE(std::string(path) + (toFile ? " to a file" : " in memory"));
      auto request = WebRequest::Get(server.Url(path));
      request->SetMaxBytes(100000);
      if (toFile) request->SetDownloadFile(dir.path() / "body");
      request->SendWebRequest();
      ASSERT_TRUE(StepRealtimeUntil(world, [&] { return request->isDone(); }));
      EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
      EXPECT_NE(request->error().find("larger than the limit"), std::string::npos) << request->error();
      EXPECT_LE(request->downloadedBytes(), 100000u);
      EXPECT_LE(request->data().size(), 100000u);
      request->Dispose();
      // In the file rounds, the part written before the limit was hit must be gone after Dispose.
      // In the memory rounds no file was asked for.
      EXPECT_FALSE(std::filesystem::exists(dir.path() / "body"));
    }
  }
  // The counterpart: a chunked body of half the limit must pass, so an unknown size alone is no
  // reason to refuse.
  auto small = WebRequest::Get(server.Url("/small"));
  small->SetMaxBytes(100000);
  small->SetDownloadFile(dir.path() / "small");
  small->SendWebRequest();
  ASSERT_TRUE(StepRealtimeUntil(world, [&] { return small->isDone(); }));
  EXPECT_EQ(small->result(), WebRequestResult::Success) << small->error();
  EXPECT_EQ(small->data(), "");  // streamed, not kept
  EXPECT_EQ(small->downloadedBytes(), 50000u);
  EXPECT_EQ(tt::test::ReadFile(dir.path() / "small"), Body(50000));
}
