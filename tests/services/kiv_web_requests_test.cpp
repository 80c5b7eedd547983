// KivWebRequests: the page probe's reading of an answer, and videos kept inside the data folder.
#include "services/kiv_web_requests.h"

#include <gtest/gtest.h>

#include "engine/fs/file_system.h"
#include "tests/support/realtime_steps.h"
#include "tests/support/test_http_server.h"

namespace {

// Requests are answered only while the world is stepped, so each test starts one and then steps in
// real time until its callback has run.
class KivWebRequestsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::FileSystem::SetPersistentDataPath(dir.path()); }
  // The data path is global, so it is cleared before the temporary folder goes away.
  void TearDown() override { engine::FileSystem::SetPersistentDataPath({}); }

  tt::test::TempDir dir;
  tt::test::TestWorld world;
  tt::test::TestHttpServer server;
};

TEST_F(KivWebRequestsTest, HtmlIsTheFirst80CharactersOfASuccessfulAnswer) {
  std::string page(200, 'x');
  // Six characters replace six, so the page keeps its length of 200 and has to be cut to 80.
  page.replace(0, 6, "<html>");
  server.Serve("/page", page);
  server.Serve("/empty", "");
  // An empty page, a 404, a refused connection and an empty address all give the same empty
  // string, so a caller cannot tell them apart.
  struct Case {
    std::string url;
    std::string expected;
  } cases[] = {{server.Url("/page"), page.substr(0, 80)},
               {server.Url("/empty"), ""},
               {server.Url("/missing"), ""},
               {"http://127.0.0.1:1/", ""},
               {"", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // The optional separates "not answered yet" from an empty answer, which is a valid result
    // here.
    std::optional<std::string> html;
    game::KivWebRequests::GetHtmlFromUrl(c.url, [&](const std::string& h) { html = h; });
    EXPECT_FALSE(html.has_value());  // never answered within the call
    ASSERT_TRUE(tt::test::StepRealtimeUntil(world, [&] { return html.has_value(); }));
    EXPECT_EQ(*html, c.expected);
  }
}

TEST_F(KivWebRequestsTest, AVideoIsStoredUnderAPlainNameOnly) {
  server.Serve("/clip", "VIDEO");
  for (const char* bad : {"../escape.mp4", "sub/clip.mp4", "..", ""}) {
    std::string error;
    game::KivWebRequests::GetVideo(bad, server.Url("/clip"), [&](const std::string& e) { error = e; },
                                   [](const std::string&) { ADD_FAILURE() << "stored"; });
    // A bad name is reported within the call, with no step in between, unlike the answer of a page
    // request.
    EXPECT_NE(error.find("Invalid video name"), std::string::npos) << bad;
  }
  std::string path;
  game::KivWebRequests::GetVideo("clip.mp4", server.Url("/clip"), {}, [&](const std::string& p) { path = p; });
  ASSERT_TRUE(tt::test::StepRealtimeUntil(world, [&] { return !path.empty(); }));
  // The callback receives the full path in the data folder, not the bare name that was passed in.
  EXPECT_EQ(path, (dir.path() / "clip.mp4").string());
  EXPECT_EQ(engine::FileSystem::ReadAllBytes(path), "VIDEO");
  EXPECT_EQ(server.RequestCount(), 1);  // the refused names made no request
}

}  // namespace
