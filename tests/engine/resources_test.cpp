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
    s->value = j.at("value").get<float>();
    return s;
  }
};

void Write(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

}  // namespace

TEST(Resources, LoadsAssetsByTypeFromAFolderInPathOrder) {
  tt::test::TempDir dir;
  Write(dir.path() / "Speeds/b.json", R"({"type": "Speed", "value": 2})");
  Write(dir.path() / "Speeds/a.json", R"({"type": "Speed", "value": 1})");
  Write(dir.path() / "Speeds/deep/c.json", R"({"type": "Speed", "value": 3})");
  Write(dir.path() / "Speeds/other.json", R"({"type": "Colour", "value": 9})");
  Write(dir.path() / "Speeds/broken.json", R"({"type": "Speed", )");
  Write(dir.path() / "Speeds/wrong.json", R"({"type": "Speed", "value": "fast"})");
  engine::Resources::SetRoot(dir.path());
  engine::LogCapture capture;
  auto all = engine::Resources::LoadAll<Speed>("Speeds");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->value, 1);
  EXPECT_EQ(all[1]->value, 2);
  EXPECT_EQ(all[2]->value, 3);
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2);  // broken and wrong, each named once
  EXPECT_EQ(engine::Resources::Load<Speed>("Speeds/b")->value, 2);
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
  EXPECT_FALSE(engine::Resources::LoadText("../ltsa"));
}

TEST(Settings, DataFolderOverridesShippedAndTheEnvironmentOverridesBoth) {
  tt::test::TempDir dir;
  Write(dir.path() / "shipped.json", R"({"songServer": "http://a/", "randomSeed": 5, "volume": 0.5})");
  Write(dir.path() / "data.json", R"({"songServer": "http://b/", "volume": null})");
  setenv("TEMPOTRAIL_RANDOM_SEED", "9", 1);
  engine::Settings::Load(dir.path() / "shipped.json", dir.path() / "data.json");
  unsetenv("TEMPOTRAIL_RANDOM_SEED");
  EXPECT_EQ(engine::Settings::String("songServer").value_or(""), "http://b/");
  EXPECT_EQ(engine::Settings::Integer("randomSeed").value_or(0), 9);
  EXPECT_FALSE(engine::Settings::Number("volume"));
  EXPECT_FALSE(engine::Settings::Integer("songServer"));
  engine::Settings::Set("randomSeed", "12");
  EXPECT_EQ(engine::Settings::Integer("randomSeed").value_or(0), 12);
  EXPECT_EQ(engine::Settings::EnvironmentName("songServerBaseUrl"), "TEMPOTRAIL_SONG_SERVER_BASE_URL");
  engine::Settings::Clear();
}
