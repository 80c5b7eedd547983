/*
 * Tests two pieces of state shared by the whole process, the resource root and the loaded
 * settings, using files written into a temporary folder. The resource tests write their files,
 * point SetRoot at the folder and load by names relative to it. The settings tests pass Load a
 * shipped file and sometimes a data file, read typed values back and end with Clear so nothing
 * carries over. Environment variables outlive a test as well, so each test that sets one also
 * unsets it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/settings.h"
#include "tests/support/test_world.h"

namespace {

struct Speed {
  static constexpr const char* kAssetType = "Speed";
  float value = 0;
  static std::shared_ptr<Speed> FromJson(const nlohmann::json& j) {
    auto s = std::make_shared<Speed>();
    // Throws if "value" is missing or is not a number, so a file holding "fast" ends in an
    // exception instead of an asset left at 0.
    s->value = j.at("value").get<float>();
    return s;
  }
};

// Creates the folders first, because an ofstream creates a file but not its directories. The
// temporary stream closes at the end of its statement, so the text is on disk before anything
// loads it.
void Write(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

}  // namespace

TEST(Resources, LoadsAssetsByTypeFromAFolderInPathOrder) {
  tt::test::TempDir dir;
  // Written before a.json, so creation order differs from the path order expected below.
  Write(dir.path() / "Speeds/b.json", R"({"type": "Speed", "value": 2})");
  Write(dir.path() / "Speeds/a.json", R"({"type": "Speed", "value": 1})");
  Write(dir.path() / "Speeds/deep/c.json", R"({"type": "Speed", "value": 3})");
  Write(dir.path() / "Speeds/other.json", R"({"type": "Colour", "value": 9})");
  Write(dir.path() / "Speeds/broken.json", R"({"type": "Speed", )");
  Write(dir.path() / "Speeds/wrong.json", R"({"type": "Speed", "value": "fast"})");
  engine::Resources::SetRoot(dir.path());
  engine::LogCapture capture;
  auto all = engine::Resources::LoadAll<Speed>("Speeds");
  // Six files are written: a, b and deep/c load, other.json has another type and is passed over
  // without an error, and broken and wrong fail.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->value, 1);
  EXPECT_EQ(all[1]->value, 2);
  EXPECT_EQ(all[2]->value, 3);
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2);  // broken and wrong, each named once
  EXPECT_EQ(engine::Resources::Load<Speed>("Speeds/b")->value, 2);
  // The file exists and parses, but its type differs, so the result is null.
  EXPECT_EQ(engine::Resources::Load<Speed>("Speeds/other"), nullptr);
  EXPECT_TRUE(engine::Resources::LoadAll<Speed>("../").empty());
}

TEST(Resources, LoadTextFindsANameWithOrWithoutExtension) {
  tt::test::TempDir dir;
  Write(dir.path() / "ltsa.txt", "table");
  engine::Resources::SetRoot(dir.path());
  EXPECT_EQ(engine::Resources::LoadText("ltsa").value_or(""), "table");
  EXPECT_EQ(engine::Resources::LoadText("ltsa.txt").value_or(""), "table");
  EXPECT_FALSE(engine::Resources::LoadText("missing"));
  // A name that climbs out of the root gives no value, just like a missing one.
  EXPECT_FALSE(engine::Resources::LoadText("../ltsa"));
}

TEST(Settings, DataFolderOverridesShippedAndTheEnvironmentOverridesBoth) {
  tt::test::TempDir dir;
  Write(dir.path() / "shipped.json", R"({"songServer": "http://a/", "randomSeed": 5, "volume": 0.5})");
  Write(dir.path() / "data.json", R"({"songServer": "http://b/", "volume": null})");
  setenv("TEMPOTRAIL_RANDOM_SEED", "9", 1);
  engine::Settings::Load(dir.path() / "shipped.json", dir.path() / "data.json");
  // Unset before any value is read, yet 9 is still found below: Load takes the environment's
  // values in, and the getters do not go back to it.
  unsetenv("TEMPOTRAIL_RANDOM_SEED");
  EXPECT_EQ(engine::Settings::String("songServer").value_or(""), "http://b/");
  EXPECT_EQ(engine::Settings::Integer("randomSeed").value_or(0), 9);
  // A null in the data file takes the shipped 0.5 away instead of leaving it in place.
  EXPECT_FALSE(engine::Settings::Number("volume"));
  EXPECT_FALSE(engine::Settings::Integer("songServer"));
  // Set takes text and wins even over the 9 that came from the environment.
  engine::Settings::Set("randomSeed", "12");
  EXPECT_EQ(engine::Settings::Integer("randomSeed").value_or(0), 12);
  // An underscore goes before each capital and the whole is upper-cased behind the prefix. Neither
  // file holds this setting, so the name comes from the key alone.
  EXPECT_EQ(engine::Settings::EnvironmentName("songServerBaseUrl"), "TEMPOTRAIL_SONG_SERVER_BASE_URL");
  engine::Settings::Clear();
}

TEST(Settings, AValueThatDoesNotReadAsTheShippedKindIsAnErrorNamingTheSetting) {
  tt::test::TempDir dir;
  // The kind of each shipped value decides how its variable must read. A shipped 1 asks for a
  // number, not a whole number, so 0.5 passes; a shipped string accepts "anything".
  Write(dir.path() / "shipped.json", R"({"adsFill": 1, "analyticsEnabled": true, "storeUrl": "http://s/"})");
  struct Case {
    const char* env;
    const char* value;
    const char* expected;  // "" when the value is fine
  } cases[] = {
      {"TEMPOTRAIL_ADS_FILL", "abc", "the setting \"adsFill\" (TEMPOTRAIL_ADS_FILL) must be a number, not 'abc'"},
      {"TEMPOTRAIL_ADS_FILL", "0.5", ""},
      {"TEMPOTRAIL_ANALYTICS_ENABLED", "yes", "\"analyticsEnabled\" (TEMPOTRAIL_ANALYTICS_ENABLED) must be true or false"},
      {"TEMPOTRAIL_STORE_URL", "anything", ""},
  };
  for (const auto& c : cases) {
    setenv(c.env, c.value, 1);
    // The result is the problem as text, empty when all is well. The empty second path stands for
    // no data file.
    std::string problem = engine::Settings::Load(dir.path() / "shipped.json", "");
    unsetenv(c.env);
    if (*c.expected)
      EXPECT_NE(problem.find(c.expected), std::string::npos) << c.env << "=" << c.value << ": " << problem;
    else
      EXPECT_EQ(problem, "") << c.env << "=" << c.value;
  }
  // A setting shipped without a value is checked by the kind its reader expects.
  setenv("TEMPOTRAIL_RANDOM_SEED", "abc", 1);
  // No Load runs between setenv and this call, so Check looks at the environment itself and the
  // variable must stay set until it returns.
  EXPECT_NE(engine::Settings::Check("randomSeed", engine::Settings::Kind::Integer).find("TEMPOTRAIL_RANDOM_SEED"),
            std::string::npos);
  unsetenv("TEMPOTRAIL_RANDOM_SEED");
  EXPECT_EQ(engine::Settings::Check("randomSeed", engine::Settings::Kind::Integer), "");
  engine::Settings::Clear();
}

TEST(Settings, AnEmptyEnvironmentVariableOverridesNothing) {
  tt::test::TempDir dir;
  Write(dir.path() / "shipped.json", R"({"songServerUrl": "http://a/"})");
  setenv("TEMPOTRAIL_SONG_SERVER_URL", "", 1);
  setenv("TEMPOTRAIL_NOT_SHIPPED", "", 1);
  EXPECT_EQ(engine::Settings::Load(dir.path() / "shipped.json", ""), "");
  EXPECT_EQ(engine::Settings::String("songServerUrl").value_or(""), "http://a/");
  // An empty variable does not create a setting with empty text either.
  EXPECT_FALSE(engine::Settings::String("notShipped"));
  unsetenv("TEMPOTRAIL_SONG_SERVER_URL");
  unsetenv("TEMPOTRAIL_NOT_SHIPPED");
  engine::Settings::Clear();
}

// A data-folder file nested far deeper than any setting is ignored as a whole; it used to
// overflow the stack while its value was turned into text.
TEST(Settings, ADeeplyNestedDataFileIsIgnored) {
  tt::test::TempDir dir;
  Write(dir.path() / "shipped.json", R"({"songServerUrl": "http://a/"})");
  // The brackets balance, so the file is well-formed JSON and its depth is the only ground for
  // refusing it.
  const int depth = 100000;
  Write(dir.path() / "data.json",
        R"({"songServerUrl": "http://b/", "deep": )" + std::string(depth, '[') + std::string(depth, ']') + "}");
  engine::LogCapture log;
  EXPECT_EQ(engine::Settings::Load(dir.path() / "shipped.json", dir.path() / "data.json"), "");
  // The data file's own songServerUrl is shallow, but it is dropped with the rest of the file.
  EXPECT_EQ(engine::Settings::String("songServerUrl").value_or(""), "http://a/");
  EXPECT_FALSE(engine::Settings::String("deep"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "data.json"));
  // Nesting a real file uses is kept.
  Write(dir.path() / "data.json", R"({"nested": {"a": [1, [2, {"b": 3}]]}})");
  engine::Settings::Load(dir.path() / "shipped.json", dir.path() / "data.json");
  // A nested value reads back as compact JSON text, without the spaces of the file.
  EXPECT_EQ(engine::Settings::String("nested").value_or(""), R"({"a":[1,[2,{"b":3}]]})");
  engine::Settings::Clear();
}
