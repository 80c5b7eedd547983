/*
 * Checks the colour queue, the starting colour, road scrolling, cross-fades and effects of a
 * MapController without playing a level. MapRig builds one test map under an object with a bare
 * GameplayController, and the tests call the map's methods directly, stepping the world where a
 * change takes frames. Initialize chooses the colour from GameplayStatus or from the random
 * generator, so the status has to be set before that call and the seed before the map is built.
 */
#include "gameplay/map_controller.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/gameplay/gameplay_rig.h"

using namespace game;
using game::test::BuildTestMap;

namespace {
// The seed decides the colours drawn on a map that is not sequential; tests that need variety
// build one rig for each seed.
struct MapRig {
  tt::test::TestWorld tw;
  MapController* map = nullptr;
  explicit MapRig(bool sequential, uint64_t seed = 3) {
    GameplayConfigFields::ResetInstance();
    KivRandom::SetSeed(seed);
    engine::BuildScope scope;
    auto* root = engine::GameObject::Create("Gameplay");
    root->AddComponent<GameplayController>();
    map = engine::GameObject::Create("Map", root)->AddComponent<MapController>();
    map->MapColorControllers.push_back(BuildTestMap(map->gameObject(), MapTypeID::Map1, sequential));
  }
};

// Turns the queue into plain numbers, which compare with a vector and can be read when a check
// fails.
std::vector<int> Ids(const std::deque<MapColorID>& q) {
  std::vector<int> out;
  for (MapColorID id : q) out.push_back(static_cast<int>(id));
  return out;
}
}  // namespace

TEST(MapController, ASequentialMapQueuesTheSchemesInOrderAfterTheStartingOne) {
  MapRig rig(true);
  // The map is chosen by hand instead of through Initialize, so the starting colour is the test's
  // own choice and the order can be written down.
  rig.map->CurrentMapController = rig.map->MapColorControllers[0];
  rig.map->MakeQueueColorID(MapColorID::Color3);
  std::vector<int> expected;
  for (int i = 0; i < 20; ++i) expected.push_back((3 + i) % 4 + 1);  // 4, 1, 2, 3, 4, ...
  EXPECT_EQ(Ids(rig.map->QueueColorID), expected);
}

TEST(MapController, ARandomQueueNeverRepeatsAColourTwiceInARowEvenPastItsEnd) {
  for (uint64_t seed : {1, 2, 3, 4, 5}) {
    MapRig rig(false, seed);
    GameplayStatus::Reset();
    rig.map->Initialize();
    ASSERT_EQ(rig.map->QueueColorID.size(), 20u);
    // Starts from the colour on show, so the first entry of the queue must differ from it as well.
    MapColorID previous = rig.map->CurrentColorID;
    std::set<MapColorID> seen;
    for (int i = 0; i < 30; ++i) {  // ten more than the queue holds
      const MapColorID next = rig.map->DequeueColorID();
      EXPECT_NE(next, previous) << "entry " << i;
      seen.insert(next);
      previous = next;
    }
    // Three of the four colours must turn up; a queue that just swapped two would pass the check
    // on neighbours but not this one.
    EXPECT_GE(seen.size(), 3u);
  }
}

TEST(MapController, ARevivedRunKeepsItsColourAndAFreshOneDrawsOne) {
  GameplayStatus::Reset();
  GameplayStatus::ResetColor = false;
  GameplayStatus::CurrentMapColorID = 3;
  {
    // With ResetColor false the stored colour 3 has to win over a random draw, whatever the seed.
    MapRig rig(false);
    rig.map->Initialize();
    EXPECT_EQ(rig.map->CurrentColorID, MapColorID::Color3);
    MapColorController* current = rig.map->CurrentMapController;
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->CurrentColor->MapColorID, MapColorID::Color3);
    // Exactly one scheme is visible from the start: the chosen one active at alpha 1, the other
    // three inactive at alpha 0.
    for (const MapColor& c : current->MapColors) {
      EXPECT_EQ(c.BackColorGroupObject->activeSelf(), c.MapColorID == MapColorID::Color3);
      EXPECT_FLOAT_EQ(c.BackColorGroup->alpha, c.MapColorID == MapColorID::Color3 ? 1.0f : 0.0f);
    }
  }
  GameplayStatus::Reset();
  std::set<MapColorID> drawn;
  // Each seed gives one starting colour. Three different ones in twelve show that it is drawn and
  // not fixed.
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    MapRig rig(false, seed);
    rig.map->Initialize();
    drawn.insert(rig.map->CurrentColorID);
  }
  EXPECT_GE(drawn.size(), 3u);
}

TEST(MapController, PlayScrollsTheRoadAndStopHaltsItWhileTheSceneryStays) {
  GameplayStatus::Reset();
  MapRig rig(false);
  rig.map->Initialize();
  MapColorController* current = rig.map->CurrentMapController;
  rig.map->StartPlay();
  for (auto* way : current->MovingWays)
    EXPECT_EQ(way->material()->GetVector("_ScrollSpeed"), glm::vec4(0, 7.25f, 0, 0));
  // Stopping sets the scroll speed to zero and hides nothing; the checks below find the road and
  // the map still active.
  rig.map->StopPlay();
  for (auto* way : current->MovingWays) EXPECT_EQ(way->material()->GetVector("_ScrollSpeed"), glm::vec4(0));
  EXPECT_TRUE(current->CurrentColor->WayColorGroupObject->activeSelf());
  EXPECT_TRUE(current->gameObject()->activeSelf());
}

TEST(MapController, AColourChangeCrossFadesTheSchemes) {
  GameplayStatus::Reset();
  // Keeping colour 1 through the status makes the scheme that fades out known, without depending
  // on the seed.
  GameplayStatus::ResetColor = false;
  GameplayStatus::CurrentMapColorID = 1;
  MapRig rig(false);
  rig.map->Initialize();
  MapColorController* current = rig.map->CurrentMapController;
  MapColor* from = current->FindColor(MapColorID::Color1);
  MapColor* to = current->FindColor(MapColorID::Color2);
  rig.map->UpdateColor(MapColorID::Color2);
  // The id changes at once; only the look takes time.
  EXPECT_EQ(rig.map->CurrentColorID, MapColorID::Color2);
  // Three steps of 0.05 s make 0.15 s of the 0.25 s fade, so both schemes are partly visible and
  // their alphas must add up to 1.
  rig.tw.Steps(3, 0.05);  // a little past halfway through the 0.25 s fade
  EXPECT_TRUE(to->BackColorGroupObject->activeSelf());
  EXPECT_GT(to->BackColorGroup->alpha, 0.0f);
  EXPECT_LT(to->BackColorGroup->alpha, 1.0f);
  EXPECT_NEAR(from->BackColorGroup->alpha, 1 - to->BackColorGroup->alpha, 1e-4);
  // Twenty normal frames are about 0.33 s, more than the 0.1 s left. The old scheme is then
  // switched off, not just transparent.
  rig.tw.Steps(20);
  EXPECT_FLOAT_EQ(to->BackColorGroup->alpha, 1.0f);
  EXPECT_FALSE(from->BackColorGroupObject->activeSelf());
  EXPECT_FALSE(from->WayColorGroupObject->activeSelf());
  // These tests have no fixture to reset the status, and the kept colour would reach the next one.
  GameplayStatus::Reset();
}

TEST(MapController, HighlightEffectsStartOneFrameApart) {
  GameplayStatus::Reset();
  MapRig rig(false);
  rig.map->Initialize();
  const auto& fx = rig.map->CurrentMapController->MapEnvironment->HighLightFX;
  rig.map->ActiveHighlight(true);
  std::vector<int> playing;
  for (int frame = 0; frame < 4; ++frame) {
    int n = 0;
    // Counted before the step, so the first value is what the call itself started: nothing. Each
    // later frame adds one effect.
    for (auto* ps : fx) n += ps->isPlaying();
    playing.push_back(n);
    rig.tw.Step();
  }
  EXPECT_EQ(playing, (std::vector<int>{0, 1, 2, 3}));
  rig.map->ActiveChangeColor(true);
  // The colour-change effect also waits for the next frame.
  EXPECT_FALSE(rig.map->CurrentMapController->MapEnvironment->ChangeColorFX->isPlaying());
  rig.tw.Step();
  EXPECT_TRUE(rig.map->CurrentMapController->MapEnvironment->ChangeColorFX->isPlaying());
  rig.map->ActiveHighlight(false);
  rig.tw.Steps(4);
  for (auto* ps : fx) EXPECT_FALSE(ps->isPlaying());
}
