/*
 * Checks how TileSwitchParam is read from JSON and which values it refuses. ValidJson supplies a
 * complete object; one test compares the fields read from it, another damages a fresh copy per
 * case and expects no result plus one logged error. The last test loads the shipped asset through
 * engine::Resources and holds it to the touch reach.
 */
#include "level/tile_switch_param.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

// The curve keys are listed with time 1 before time 0 on purpose, to show that loading sorts them,
// and crossDirectionRatio has no curve, to show the default.
nlohmann::json ValidJson() {
  return nlohmann::json::parse(R"({
    "type": "TileSwitchParam", "tileGenerateRange": 0.6, "minSwitchDistance": 0.2,
    "tileNoiseXDistance": 0.3, "sameDirectionRatio": 0.5,
    "speed": [{"speed": 1, "noiseRange": 0.2, "randomRatio": 1}],
    "crossDirectionRatio": {"ratio": 0.4, "range": [1, 2]},
    "straightDirectionRatio": {"ratio": 0.3, "range": [2, 3],
      "rangeCurve": {"keys": [{"time": 1, "value": 1}, {"time": 0, "value": 0.5}]}},
    "backBone": {"speed": [{"speed": 0.1, "noiseRange": 0, "randomRatio": 1}]}
  })");
}

TEST(TileSwitchParam, ReadsEveryField) {
  auto p = TileSwitchParam::FromJson(ValidJson());
  ASSERT_TRUE(p);
  EXPECT_EQ(p->tileGenerateRange, 0.6f);
  ASSERT_EQ(p->speed.size(), 1u);
  EXPECT_EQ(p->speed[0].noiseRange, 0.2f);
  EXPECT_EQ(p->crossDirectionRatio.range, (std::pair<int, int>{1, 2}));
  EXPECT_EQ(p->crossDirectionRatio.rangeCurve.Evaluate(0.25f), 0.25f);  // linear by default
  // Keys come sorted; flat tangents ease between them.
  EXPECT_EQ(p->straightDirectionRatio.rangeCurve.Evaluate(0), 0.5f);
  // Halfway between the keys the eased value is the mean of 0.5 and 1.
  EXPECT_NEAR(p->straightDirectionRatio.rangeCurve.Evaluate(0.5f), 0.75f, 1e-6f);
  // Past the last key, at time 1, the curve holds that key's value.
  EXPECT_EQ(p->straightDirectionRatio.rangeCurve.Evaluate(2), 1.0f);
  EXPECT_EQ(p->backBone.speed[0].speed, 0.1f);
}

// The two direction ratios are limited by their sum: raising the cross ratio to 0.8 beside the
// straight ratio of 0.3 gives 1.1. A speed table needs at least one entry that can yield a speed
// other than zero.
TEST(TileSwitchParam, RefusesValuesTheLayoutCannotUse) {
  struct Case {
    const char* what;
    void (*change)(nlohmann::json&);
  } cases[] = {
      {"empty speed table", [](nlohmann::json& j) { j["speed"] = nlohmann::json::array(); }},
      {"only zero speeds", [](nlohmann::json& j) { j["speed"] = {{{"speed", 0}, {"noiseRange", 0}, {"randomRatio", 1}}}; }},
      {"empty backbone", [](nlohmann::json& j) { j["backBone"]["speed"] = nlohmann::json::array(); }},
      {"range x > y", [](nlohmann::json& j) { j["crossDirectionRatio"]["range"] = {3, 1}; }},
      {"ratios over 1", [](nlohmann::json& j) { j["crossDirectionRatio"]["ratio"] = 0.8; }},
      {"no lane scale", [](nlohmann::json& j) { j["tileGenerateRange"] = 0; }},
  };
  for (const auto& c : cases) {
    auto j = ValidJson();
    c.change(j);
    // A new capture for each case, so the count of one error belongs to that case alone.
    engine::LogCapture log;
    EXPECT_FALSE(TileSwitchParam::FromJson(j)) << c.what;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << c.what;
  }
}

TEST(TileSwitchParam, ShippedAssetLoadsAndKeepsTilesReachable) {
  // The root has to be set before Load, which finds the asset below it.
  engine::Resources::SetRoot(tt::test::AssetsDir() / "resources");
  auto p = TileSwitchParam::Load();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->FindProblem(), std::nullopt);
  // Lane edges (and moving tiles, which sweep +-tileGenerateRange) within the touch reach of 0.7.
  EXPECT_LE(p->tileGenerateRange, 0.7f);
}

}  // namespace
}  // namespace game
