// The local analytics SDK: events as JSON lines, remote configuration from shipped defaults, a
// data-folder file or a URL, and the readiness check.
#include "engine/sdk/local_analytics_sdk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/settings.h"
#include "engine/fs/file_system.h"
#include "tests/support/realtime_steps.h"
#include "tests/support/test_http_server.h"
#include "tests/support/test_world.h"

namespace {

using engine::FetchTaskOutcome;
using engine::LocalAnalyticsSdk;

// A file that can't be opened gives an empty list, so a missing log shows up as a wrong line
// count.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Gives each test empty settings and its own temporary data folder, where the SDK writes
// analytics.jsonl and reads remote_config.json. Both are static state, so TearDown resets them for
// the tests that follow.
class LocalAnalyticsSdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Settings::Clear();
    engine::FileSystem::SetPersistentDataPath(dir.path());
  }
  void TearDown() override {
    engine::Settings::Clear();
    engine::FileSystem::SetPersistentDataPath({});
  }
  LocalAnalyticsSdk& sdk() { return world.world().Service<LocalAnalyticsSdk>(); }
  // Fetches, activates, and returns the outcome.
  FetchTaskOutcome Fetch() {
    std::optional<FetchTaskOutcome> outcome;
    sdk().FetchAsync(0, [&](FetchTaskOutcome o) { outcome = o; });
    // The answer comes in a later frame, and a request to a URL needs real time, so the world is
    // stepped until the callback has filled the local.
    EXPECT_TRUE(tt::test::StepRealtimeUntil(world, [&] { return outcome.has_value(); }));
    // Runs after a failed fetch as well; the tests rely on this leaving the values activated
    // earlier in place.
    sdk().ActivateAsync();
    // Canceled stands for a callback that never came; the tests expect Completed or Faulted, so it
    // can't pass for a real result.
    return outcome.value_or(FetchTaskOutcome::Canceled);
  }

  // Declared before the world so that it is destroyed after it; the folder still exists while the
  // world shuts down.
  tt::test::TempDir dir;
  tt::test::TestWorld world;
};

TEST_F(LocalAnalyticsSdkTest, EventsAreAppendedAsJsonLinesWithParametersInOrder) {
  sdk().LogEvent("app_open");
  // Covers text, floating-point and integer parameters, with a quote that must be escaped and a
  // first name that would sort last.
  sdk().LogEvent("ad_impression", {{"z_first", std::string("a\"b")}, {"value", 0.5}, {"count", 3LL}});
  sdk().LogEvent(std::string("bad\xff name"));  // invalid UTF-8 is replaced, not thrown
  auto lines = ReadLines(dir.path() / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 3u);
  auto first = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(first["event"], "app_open");
  EXPECT_TRUE(first["params"].empty());
  // Plain nlohmann::json sorts its keys, which would give count, value, z_first. The ordered type
  // keeps the order in the file, which is what is checked here.
  auto second = nlohmann::ordered_json::parse(lines[1]);
  EXPECT_EQ(second["event"], "ad_impression");
  std::vector<std::string> names;
  for (auto& [key, value] : second["params"].items()) names.push_back(key);
  EXPECT_EQ(names, (std::vector<std::string>{"z_first", "value", "count"}));
  EXPECT_EQ(second["params"]["z_first"], "a\"b");
  EXPECT_DOUBLE_EQ(second["params"]["value"].get<double>(), 0.5);
  EXPECT_EQ(second["params"]["count"], 3);
  // accept parses without throwing, and it rejects invalid UTF-8, so this holds only if the bad
  // byte was replaced before writing.
  EXPECT_TRUE(nlohmann::json::accept(lines[2]));
}

TEST_F(LocalAnalyticsSdkTest, DisabledAnalyticsReportsUnavailableAndWritesNothing) {
  // Set before the test first asks for the SDK, so the switch is in place whenever the SDK reads
  // it.
  engine::Settings::Set("analyticsEnabled", "false");
  std::optional<engine::DependencyStatus> status;
  sdk().CheckAndFixDependenciesAsync([&](engine::DependencyStatus s) { status = s; });
  EXPECT_FALSE(status.has_value());  // answered in a later frame, never inside the call
  world.Step();
  EXPECT_EQ(status, engine::DependencyStatus::UnavailableDisabled);
  sdk().LogEvent("app_open");
  // The log file isn't even created, so the event was dropped rather than written as an empty
  // line.
  EXPECT_FALSE(engine::FileSystem::Exists(dir.path() / "analytics.jsonl"));
}

TEST_F(LocalAnalyticsSdkTest, RemoteValuesOverrideTheShippedDefaults) {
  // No file: the fetch succeeds with nothing remote, and the shipped defaults answer.
  EXPECT_EQ(Fetch(), FetchTaskOutcome::Completed);
  EXPECT_EQ(sdk().Info().lastFetchStatus, engine::LastFetchStatus::Success);
  EXPECT_EQ(sdk().GetValue("game_time_show_ad").stringValue, "45");
  EXPECT_EQ(sdk().GetValue("game_time_show_ad").source, engine::ConfigValueSource::DefaultValue);
  // A key that neither the remote values nor the defaults know is told apart by its source.
  EXPECT_EQ(sdk().GetValue("no_such_key").source, engine::ConfigValueSource::StaticValue);

  // The value is a JSON number here; it must come back as the text "30" and still convert to the
  // integer 30.
  engine::FileSystem::WriteAllBytes(dir.path() / "remote_config.json", R"({"game_time_show_ad": 30, "extra": "x"})");
  EXPECT_EQ(Fetch(), FetchTaskOutcome::Completed);
  EXPECT_EQ(sdk().GetValue("game_time_show_ad").stringValue, "30");
  EXPECT_EQ(sdk().GetValue("game_time_show_ad").LongValue(), 30);
  EXPECT_EQ(sdk().GetValue("game_time_show_ad").source, engine::ConfigValueSource::RemoteValue);
  // Remote values are laid over the defaults key by key, so a key the file leaves out keeps its
  // default.
  EXPECT_EQ(sdk().GetValue("game_rate_dialog").stringValue, "0");  // still the default

  // A damaged file fails the fetch and keeps the values activated before.
  engine::FileSystem::WriteAllBytes(dir.path() / "remote_config.json", "{not json");
  EXPECT_EQ(Fetch(), FetchTaskOutcome::Faulted);
  EXPECT_EQ(sdk().Info().lastFetchStatus, engine::LastFetchStatus::Failure);
  EXPECT_EQ(sdk().GetValue("game_time_show_ad").stringValue, "30");
}

TEST_F(LocalAnalyticsSdkTest, RemoteConfigurationFromAUrl) {
  tt::test::TestHttpServer server;
  server.Serve("/config.json", R"({"image_url_game": "http://img/x.png"})");
  // The data folder holds no remote_config.json in this test, so the value can only come from the
  // URL.
  engine::Settings::Set("remoteConfigUrl", server.Url("/config.json"));
  EXPECT_EQ(Fetch(), FetchTaskOutcome::Completed);
  EXPECT_EQ(sdk().GetValue("image_url_game").stringValue, "http://img/x.png");

  // The server was given nothing to serve at this path, so the request must count as a failed
  // fetch and not as an empty configuration.
  engine::Settings::Set("remoteConfigUrl", server.Url("/missing.json"));
  EXPECT_EQ(Fetch(), FetchTaskOutcome::Faulted);
  EXPECT_EQ(sdk().Info().lastFetchFailureReason, engine::FetchFailureReason::Error);
  // The value from the first fetch is still active after the failed one.
  EXPECT_EQ(sdk().GetValue("image_url_game").stringValue, "http://img/x.png");
}

TEST(ConfigValueTest, LongValueAcceptsOnlyWholeIntegers) {
  // 9000000000 is beyond the 32-bit limit of 2147483647, so the conversion must use the full long
  // long. The whole text has to be a number: "12abc" isn't cut to 12, and the leading space in "
  // 7" isn't skipped as strtoll would do.
  struct Case {
    const char* text;
    std::optional<long long> expected;
  } cases[] = {{"45", 45}, {"-3", -3}, {"9000000000", 9000000000LL}, {"4.5", std::nullopt}, {"", std::nullopt},
               {"12abc", std::nullopt}, {" 7", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ((engine::ConfigValue{c.text}.LongValue()), c.expected) << c.text;
}

}  // namespace
