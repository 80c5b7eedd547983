// A whole run in a headless gameplay scene: built from its registered builder and a small level,
// driven by a scripted clock and by the run's own events.
#include "content/scenes/gameplay_scene.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "gameplay/gameplay_scene_controller.h"
#include "songs/song_controller.h"
#include "songs/song_info.h"
#include "tests/gameplay/gameplay_rig.h"
#include "tests/support/prefs_fixture.h"

using namespace game;
using game::test::OnsetText;
using game::test::TileSpec;

namespace {

// Four beats a second at 120 bpm... every half second, with colour changes at 2 and 4 seconds,
// a drop tile and a moving tile.
std::string Level() {
  std::vector<TileSpec> tiles;
  for (int i = 1; i <= 16; ++i) {
    TileSpec t{0.5f * static_cast<float>(i)};
    t.colorChange = (i == 4 || i == 8) ? 1 : 0;
    t.dropBeat = i == 10 ? 1 : 0;
    t.action = i == 12 ? 1 : 0;
    tiles.push_back(t);
  }
  return OnsetText(tiles, 120, {{3, 1}});
}

struct TileRecord {
  TileController* tile;
  float start, beat, gone;
  bool colourChange;
  MapColorID painted;
};

class GameplaySceneTest : public tt::test::PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    GameplayStatus::Reset();
    GameplayConfigFields::ResetInstance();
    // These runs script their outcomes (the miss, the end) by events: the character never falls.
    auto immortal = std::make_shared<GameplayConfigFields>(*GameplayConfigFields::Instance());
    immortal->IsImmortal = true;
    GameplayConfigFields::ResetInstance(immortal);
    KivRandom::SetSeed(21);
    content::RegisterGameplayScene();
    auto song = std::make_shared<SongInfo>();
    song->AssetID = "Scene Test";
    song->UnlockedSong = std::make_unique<KivBoolPref>("SongInfo_Unlocked_Scene Test", false);
    song->BestScore = std::make_unique<KivIntPref>("SongInfo_BestScore_Scene Test", 0);
    song->RawDataDemo = OnsetRawData::Parse(Level()).data;
    song->ClipDemo = std::make_shared<engine::AudioClip>("demo", 8000, 1, std::vector<float>(8000 * 30));
    SongController::PlayingSong = song;
    events.Listen({KivEventID::Gameplay_TimerGameplayUI, KivEventID::Gameplay_ReviveUI,
                   KivEventID::Gameplay_FinishUI});
  }
  void TearDown() override {
    SongController::PlayingSong.reset();
    GameplayStatus::Reset();
    GameplayConfigFields::ResetInstance();
    PrefsTest::TearDown();
  }

  // Loads the scene and lets its controller copy the template and start the run.
  GameplayController* Load() {
    engine::SceneManager::LoadScene(content::kGameplaySceneName, engine::LoadSceneMode::Additive);
    tw.Step();
    GameplayController* c = GameplaySceneController::Instance()->GameplayController.Get();
    records.clear();
    if (c)
      for (TileController* t : c->ArenaController->TileControllers)
        records.push_back({t, t->StartTimestamp, t->Timestamp, t->NotExistTimestamp, t->IsTileColorChange,
                           t->CurrentColorID});
    return c;
  }
  void Unload() {
    engine::World::Current()->UnloadScene(engine::World::Current()->FindScene(content::kGameplaySceneName));
    tw.Step();
  }
  // Countdown, then a finger down: the run plays.
  void Play(GameplayController* c) {
    ASSERT_TRUE(tw.StepUntil([&] { return c->GameplayState == GameplayState::Ready; }, 300));
    c->SwipeController->SetTargetPosition(0.2f);
    ASSERT_TRUE(tw.StepUntil([&] { return c->GameplayState == GameplayState::Playing; }, 10));
  }
  // Runs frames until the level clock passes until, checking after every frame that exactly the
  // tiles inside their display window are shown and that colour changes come at their tiles.
  void PlayUntil(GameplayController* c, float until) {
    for (int guard = 0; c->PlayingTime < until; ++guard) {
      ASSERT_LT(guard, 3000) << "the level clock stopped at " << c->PlayingTime;
      tw.Step();
      const float t = c->PlayingTime;
      for (const TileRecord& r : records) {
        const bool shown = r.tile->gameObject()->activeSelf();
        ASSERT_EQ(shown, r.start <= t && t < r.gone) << "tile at " << r.beat << ", clock " << t;
        if (shown) seen.insert(r.tile);
        if (r.colourChange && t >= r.beat && t < r.beat + 0.4f) lastChangeSeen[r.beat] = c->MapController->CurrentColorID;
      }
    }
  }

  game::test::EventLog events;
  tt::test::TestWorld tw;
  std::vector<TileRecord> records;
  std::set<TileController*> seen;
  std::map<float, MapColorID> lastChangeSeen;
};

}  // namespace

TEST_F(GameplaySceneTest, ARunCountsDownShowsAndRetiresEveryTileChangesColourAndOffersARevive) {
  GameplayController* c = Load();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GameplayState, GameplayState::Initialize);
  ASSERT_EQ(records.size(), 17u);  // the start tile and sixteen more
  Play(c);
  EXPECT_FLOAT_EQ(events.Floats(KivEventID::Gameplay_TimerGameplayUI).back(), -1);
  EXPECT_EQ(c->RawData, SongController::PlayingSong->RawDataDemo);  // locked: the demo

  PlayUntil(c, 6.2f);
  // Every tile whose window has passed was shown and has left the arena's list.
  for (const TileRecord& r : records)
    if (r.gone <= 6.2f) {
      EXPECT_TRUE(seen.count(r.tile)) << r.beat;
      EXPECT_EQ(r.tile->State, TileState::NotExist);
    }
  EXPECT_EQ(c->ArenaController->TileControllers.size(),
            static_cast<size_t>(std::count_if(records.begin(), records.end(), [](auto& r) { return r.gone > 6.2f; })));
  // Each colour-change tile brought the colour it was painted with.
  ASSERT_EQ(lastChangeSeen.size(), 2u);
  for (const TileRecord& r : records)
    if (r.colourChange) {
      EXPECT_EQ(lastChangeSeen[r.beat], r.painted) << r.beat;
    }

  // A miss: the revive offer comes three beats later and keeps the resume point.
  c->ScoreController->TileIndex = 12;
  c->ScoreController->Score = 30;
  KivEventManager::EmitEvent(KivEventID::Gameplay_Die);
  EXPECT_EQ(c->GameplayState, GameplayState::End);
  ASSERT_TRUE(tw.StepUntil([&] { return events.Count(KivEventID::Gameplay_ReviveUI) == 1; }, 120));
  EXPECT_EQ(GameplayStatus::CurrentTileIndex, 12);
  EXPECT_FLOAT_EQ(GameplayStatus::CurrentPlayingTime, 6);
  EXPECT_EQ(SongController::PlayingSong->BestScore->GetValue(), 30);
  const MapColorID colour = c->MapController->CurrentColorID;

  // The revive reloads the scene: the new copy resumes at tile 12 with its score and colour.
  Unload();
  c = Load();
  ASSERT_NE(c, nullptr);
  EXPECT_FLOAT_EQ(c->SeekTime, 6);
  EXPECT_FLOAT_EQ(c->PlayingTime, 6);
  EXPECT_EQ(c->ScoreController->Score, 30);
  EXPECT_EQ(c->ScoreController->OldScore, 30);
  EXPECT_EQ(c->MapController->CurrentMapController->CurrentColor->MapColorID, colour);
  for (const TileRecord& r : records) EXPECT_GE(r.gone, 6.0f);  // the tiles behind are gone already
  Play(c);
  PlayUntil(c, 9);
}

TEST_F(GameplaySceneTest, ARunThatReachesItsEndAsksForTheEndScreen) {
  GameplayController* c = Load();
  ASSERT_NE(c, nullptr);
  Play(c);
  PlayUntil(c, 8.6f);
  c->ScoreController->TileIndex = 16;
  c->ScoreController->Score = 50;
  KivEventManager::EmitEvent(KivEventID::Gameplay_End);
  EXPECT_EQ(c->GameplayState, GameplayState::End);
  EXPECT_EQ(events.Count(KivEventID::Gameplay_FinishUI), 1);
  EXPECT_EQ(GameplayStatus::CurrentTileIndex, 16);
  EXPECT_TRUE(GameplayStatus::ResetColor);
  EXPECT_NEAR(GameplayStatus::CurrentRank, 3 * 8.6f / 30, 0.01f);
  tw.Step();
  EXPECT_FALSE(c->SwipeController);
  tw.Steps(120);
  EXPECT_EQ(events.Count(KivEventID::Gameplay_ReviveUI), 0);
  Unload();
}
