/*
 * Drives a whole GameplayController, built by GameplayRig from test parts, through the countdown,
 * play, a miss, a normal end, leaving and a revive. Start feeds the run its onset text and PlayNow
 * steps it until it plays; after that the tests move time by writing AudioTime and stepping,
 * because the level clock follows the audio clock. Results are read from the recorded events, the
 * controller's parts and GameplayStatus, a static store that outlives a run and so has to be reset
 * between tests.
 */
#include "gameplay/gameplay_controller.h"

#include <gtest/gtest.h>

#include "songs/song_info.h"
#include "tests/gameplay/gameplay_rig.h"
#include "tests/support/prefs_fixture.h"

using namespace game;
using game::test::GameplayRig;
using game::test::OnsetText;

namespace {
// Tiles on every beat at 120 bpm for ten seconds.
std::string Beats(float audioStart = 0) {
  // At 120 bpm a beat lasts 0.5 s, so i = 1 gives a tile at 0.5 s and i = 20 one at 10 s. Tile
  // indices in the tests match i, because index 0 is the starting tile: tile 5 lies at 2.5 s.
  std::vector<game::test::TileSpec> tiles;
  for (int i = 1; i <= 20; ++i) tiles.push_back({0.5f * static_cast<float>(i)});
  return OnsetText(tiles, 120, {}, audioStart);
}
// Resets on both sides of a test: before it, because another suite may have left a kept colour or
// score behind, and after it, because some tests here set ResetColor to false and would pass their
// colour on.
class GameplayControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { GameplayStatus::Reset(); }
  void TearDown() override { GameplayStatus::Reset(); }
};
}  // namespace

TEST_F(GameplayControllerTest, AFreshRunCountsDownThenWaitsForAFingerThenPlays) {
  GameplayRig rig;
  // With the audio starting at -0.75 s, level time 0 and audio time -0.75 s are the same moment.
  rig.Start(Beats(-0.75f));
  GameplayController& c = *rig.controller;
  EXPECT_EQ(c.GameplayState, GameplayState::Initialize);
  EXPECT_EQ(c.SeekTime, 0);
  EXPECT_EQ(c.PlayingTime, 0);
  EXPECT_FLOAT_EQ(c.AudioController->AudioTime, -0.75f);  // a silent lead-in
  // 200 frames are about 3.3 s, so the 2 s countdown ends and some 80 frames are left to show that
  // the run really waits.
  rig.tw.Steps(200);
  const auto timer = rig.events.Floats(KivEventID::Gameplay_TimerGameplayUI);
  // The loop below stops at size() - 1, so the list needs at least the closing -1 and one value
  // before it.
  ASSERT_GE(timer.size(), 2u);
  // The countdown reports the time left, falling from below 2 towards 0, and then closes with -1;
  // the loop leaves that last entry out.
  EXPECT_FLOAT_EQ(timer.back(), -1);
  for (size_t i = 0; i + 1 < timer.size(); ++i) {
    EXPECT_GT(timer[i], 0);
    EXPECT_LT(timer[i], 2);
    if (i > 0) {
      EXPECT_LT(timer[i], timer[i - 1]);
    }
  }
  EXPECT_NEAR(static_cast<float>(timer.size()), 120, 1.5f);  // one per frame for two seconds
  // Without a finger the run waits, the clock standing at the start.
  EXPECT_EQ(c.GameplayState, GameplayState::Ready);
  EXPECT_TRUE(c.SwipeController->IsStartUpdate);
  EXPECT_EQ(rig.events.Count(KivEventID::Gameplay_StartGameplayUI), 0);
  EXPECT_EQ(c.PlayingTime, 0);
  // The target position stands in for a finger. One step is enough here because the swipe
  // controller was already armed while the run waited in Ready.
  c.SwipeController->SetTargetPosition(0.3f);
  rig.tw.Step();
  EXPECT_EQ(c.GameplayState, GameplayState::Playing);
  EXPECT_EQ(rig.events.Count(KivEventID::Gameplay_StartGameplayUI), 1);
  EXPECT_EQ(c.AudioController->AudioState, AudioState::Playing);
  rig.tw.Steps(60);
  // Neither count may grow during play: the countdown reports have ended and the start is
  // announced once.
  EXPECT_EQ(rig.events.Count(KivEventID::Gameplay_TimerGameplayUI), static_cast<int>(timer.size()));
  EXPECT_EQ(rig.events.Count(KivEventID::Gameplay_StartGameplayUI), 1);
  // The level clock is the audio clock less the start offset.
  EXPECT_NEAR(c.PlayingTime, c.AudioController->AudioTime + 0.75f, 1.0f / 60 + 1e-4);
  EXPECT_GT(c.PlayingTime, 0.9f);
  // From now on the steering goes to the player.
  EXPECT_NEAR(c.PlayerController->XPosition, 0.3f, 1e-3);
}

// The target is set before the countdown ends, so Ready is reached with the finger already down.
TEST_F(GameplayControllerTest, AFingerHeldThroughTheCountdownStartsTheRunAtOnce) {
  GameplayRig rig;
  rig.Start(Beats());
  rig.controller->SwipeController->SetTargetPosition(0);
  ASSERT_TRUE(rig.tw.StepUntil([&] { return rig.controller->GameplayState == GameplayState::Ready; }, 200));
  // The limit of 10 frames ends the loop if the run does not start, and the check on frames then
  // fails instead of the test hanging.
  int frames = 0;
  while (rig.controller->GameplayState != GameplayState::Playing && frames < 10) {
    rig.tw.Step();
    ++frames;
  }
  // Armed on the next frame, reported (and started) on the one after.
  EXPECT_EQ(frames, 2);
}

TEST_F(GameplayControllerTest, AMissStopsTheRunAndOffersTheReviveThreeBeatsLater) {
  GameplayRig rig;
  rig.Start(Beats());
  // 240 frames are 4 s, and the show's third and last colour comes at 3 s. The colour read below
  // is therefore not changed by the show before the revive compares it.
  rig.tw.Steps(240);  // past the opening show
  rig.PlayNow();
  GameplayController& c = *rig.controller;
  // 2.6 s lies between tile 5 at 2.5 s and tile 6 at 3 s, so the stored time can be told apart: a
  // revive must get the tile's 2.5 s and not the 2.6 s at which the clock stopped.
  c.AudioController->AudioTime = 2.6f;
  rig.tw.Step();
  // Index and score are written by hand, which keeps the values expected in GameplayStatus
  // independent of how the character landed.
  c.ScoreController->TileIndex = 5;  // the last tile landed on
  c.ScoreController->Score = 9;
  const MapColorID colour = c.MapController->CurrentColorID;
  KivEventManager::EmitEvent(KivEventID::Gameplay_Die);
  EXPECT_EQ(c.GameplayState, GameplayState::End);
  EXPECT_EQ(c.AudioController->AudioState, AudioState::Paused);
  EXPECT_FALSE(c.PlayerController->CheckImpact);
  for (auto* way : c.MapController->CurrentMapController->MovingWays)
    EXPECT_EQ(way->material()->GetVector("_ScrollSpeed"), glm::vec4(0));
  const float stoppedAt = c.PlayingTime;
  const double diedAt = engine::Time::timeAsDouble();
  // A second wait started here would show up as a second revive event, which the count after the
  // extra 200 frames rules out.
  KivEventManager::EmitEvent(KivEventID::Gameplay_Die);  // a second report changes nothing
  rig.tw.Step();
  EXPECT_FALSE(c.SwipeController);  // input ends with the swipe object
  ASSERT_TRUE(rig.tw.StepUntil([&] { return rig.events.Count(KivEventID::Gameplay_ReviveUI) > 0; }, 300));
  EXPECT_NEAR(engine::Time::timeAsDouble() - diedAt, 1.5, 1.0 / 60 + 1e-3);  // 3 beats at 120 bpm
  rig.tw.Steps(200);
  EXPECT_EQ(rig.events.Count(KivEventID::Gameplay_ReviveUI), 1);
  EXPECT_EQ(c.PlayingTime, stoppedAt);
  EXPECT_EQ(GameplayStatus::CurrentTileIndex, 5);
  EXPECT_FLOAT_EQ(GameplayStatus::CurrentPlayingTime, 2.5f);  // the time of tile 5
  EXPECT_EQ(GameplayStatus::CurrentScore, 9);
  // ResetColor false together with the stored colour id is what lets the next run open in the
  // colour of this one.
  EXPECT_FALSE(GameplayStatus::ResetColor);
  EXPECT_EQ(GameplayStatus::CurrentMapColorID, static_cast<int>(colour));
  EXPECT_EQ(rig.events.Count(KivEventID::Gameplay_FinishUI), 0);
}

TEST_F(GameplayControllerTest, TheNormalEndStoresTheResultAndAsksForTheEndScreen) {
  GameplayRig rig;
  rig.Start(Beats());
  rig.PlayNow();
  GameplayController& c = *rig.controller;
  // 15 s is well past the last tile at 10 s.
  c.AudioController->AudioTime = 15;
  rig.tw.Step();
  c.ScoreController->TileIndex = 20;
  c.ScoreController->Score = 40;
  // Set to the opposite of the expected value, so the check below shows that the end itself turns
  // it back on.
  GameplayStatus::ResetColor = false;
  KivEventManager::EmitEvent(KivEventID::Gameplay_End);
  EXPECT_EQ(c.GameplayState, GameplayState::End);
  EXPECT_EQ(rig.events.Count(KivEventID::Gameplay_FinishUI), 1);
  EXPECT_EQ(GameplayStatus::CurrentTileIndex, 20);
  EXPECT_EQ(GameplayStatus::CurrentScore, 40);
  EXPECT_FLOAT_EQ(GameplayStatus::CurrentPlayingTime, c.PlayingTime);
  EXPECT_NEAR(GameplayStatus::CurrentRank, 1.5f, 0.01f);  // 15 s (and the frame's step) of a 30 s song range
  EXPECT_TRUE(GameplayStatus::ResetColor);
  // A revive would come after 1.5 s, about 90 frames, so 200 frames are enough to show that none
  // was started.
  rig.tw.Steps(200);
  EXPECT_EQ(rig.events.Count(KivEventID::Gameplay_ReviveUI), 0);
}

TEST_F(GameplayControllerTest, LeavingResetsTheStatusAndCancelsAPendingReviveAndTheOpeningShow) {
  {
    // This first run has its own block, so its world and listeners are gone before the second rig
    // is built. Events go through static calls, and two live runs would both hear them.
    GameplayRig rig;
    rig.Start(Beats());
    // Ten frames are about 0.17 s, while the first colour of the show comes after 1 s, so the show
    // is still running when the player leaves.
    rig.tw.Steps(10);
    ASSERT_TRUE(rig.controller->IsFirstChangeColorRunning());
    GameplayStatus::CurrentScore = 5;
    KivEventManager::EmitEvent(KivEventID::Gameplay_BackToHome);
    EXPECT_EQ(rig.controller->GameplayState, GameplayState::End);
    EXPECT_FALSE(rig.controller->IsFirstChangeColorRunning());
    EXPECT_EQ(GameplayStatus::CurrentScore, 0);
  }
  GameplayRig rig;
  rig.Start(Beats());
  rig.PlayNow();
  rig.controller->ScoreController->TileIndex = 3;
  KivEventManager::EmitEvent(KivEventID::Gameplay_Die);
  // Ten of the roughly 90 frames before the revive: the wait has begun but is not over when the
  // player leaves.
  rig.tw.Steps(10);
  KivEventManager::EmitEvent(KivEventID::Gameplay_BackToHome);
  rig.tw.Steps(200);
  EXPECT_EQ(rig.events.Count(KivEventID::Gameplay_ReviveUI), 0);
  EXPECT_EQ(GameplayStatus::CurrentTileIndex, 0);
  EXPECT_TRUE(GameplayStatus::ResetColor);
}

TEST_F(GameplayControllerTest, TheOpeningShowAppliesTheFirstThreeQueuedColoursASecondApart) {
  GameplayRig rig(true);  // sequential: the queue is known from the start colour
  rig.Start(Beats());
  MapController& map = *rig.controller->MapController;
  const int start = static_cast<int>(map.CurrentColorID);
  // Colour ids run from 1 to 4, so the sum is done from zero and shifted back. With start 3 and n
  // = 2 it gives (3 - 1 + 2) % 4 + 1 = 1.
  auto nth = [start](int n) { return static_cast<MapColorID>((start - 1 + n) % 4 + 1); };
  // A fresh queue holds 20 colours, and the show takes its three during Start, before any frame
  // has run.
  EXPECT_EQ(map.QueueColorID.size(), 17u);  // three went to the show
  TileController* shown = rig.controller->ArenaController->TileControllers.front();
  // The times sit 0.05 s before and after the first two changes and just after the third; the row
  // at 4.0 shows that no fourth change follows. They are engine times, which match the show's own
  // because no step precedes Start.
  const struct {
    double time;
    int colours;
  } rows[] = {{0.95, 0}, {1.05, 1}, {1.95, 1}, {2.05, 2}, {3.05, 3}, {4.0, 3}};
  for (const auto& row : rows) {
    rig.tw.StepUntil([&] { return engine::Time::timeAsDouble() >= row.time; });
    SCOPED_TRACE(row.time);
    EXPECT_EQ(map.CurrentColorID, nth(row.colours));
  }
  // The tiles on show took every colour of the show with the map.
  EXPECT_EQ(shown->CurrentColorID, nth(3));
  EXPECT_FALSE(rig.controller->IsFirstChangeColorRunning());
}

TEST_F(GameplayControllerTest, ColourChangeTilesArePaintedAheadAndRecolourTheLevelAtTheirBeat) {
  GameplayRig rig(true);
  // The 1 in the third place marks a colour-change tile, here the ones at 2 s and 4 s.
  rig.Start(OnsetText({{1}, {2, 0, 1}, {3}, {4, 0, 1}, {5}, {6}}));
  GameplayController& c = *rig.controller;
  MapController& map = *c.MapController;
  const int start = static_cast<int>(map.CurrentColorID);
  auto nth = [start](int n) { return static_cast<MapColorID>((start - 1 + n) % 4 + 1); };
  // Finds a tile by its exact time, which works because whole seconds are exact in a float. It
  // gives null when no tile matches, so ask only for times in the text above.
  auto tile = [&](float t) {
    for (TileController* x : c.ArenaController->TileControllers)
      if (x->Timestamp == t) return x;
    return static_cast<TileController*>(nullptr);
  };
  // The show takes entries 1 to 3; the two tiles take 4 and 5.
  EXPECT_EQ(tile(2)->CurrentColorID, nth(4));
  EXPECT_EQ(tile(4)->CurrentColorID, nth(5));
  rig.tw.Steps(240);  // the show is over
  rig.PlayNow();
  // One step from 1.9 s stays below 2 s, so the map must still show the third and last colour of
  // the show.
  c.AudioController->AudioTime = 1.9f;
  rig.tw.Step();
  EXPECT_EQ(map.CurrentColorID, nth(3));
  c.AudioController->AudioTime = 2.0f;
  rig.tw.Steps(2);
  EXPECT_EQ(map.CurrentColorID, nth(4));
  EXPECT_EQ(rig.vibrations.size(), 1u);
  EXPECT_TRUE(map.CurrentMapController->MapEnvironment->ChangeColorFX->isPlaying());
  // The clock has now moved 18 frames from 2.0 s, to about 2.3 s. Tile 3 is still ahead and must
  // already have the new colour, while the tile at 4 s keeps the one queued for it.
  rig.tw.Steps(16);
  EXPECT_EQ(tile(3)->CurrentColorID, nth(4));  // the tiles ahead follow
  EXPECT_EQ(tile(4)->CurrentColorID, nth(5));  // but not the next colour-change tile
  c.AudioController->AudioTime = 4.01f;
  rig.tw.Steps(2);
  EXPECT_EQ(map.CurrentColorID, nth(5));
  EXPECT_EQ(rig.vibrations.size(), 2u);
}

TEST_F(GameplayControllerTest, AHighlightRangeRaisesTheFlagFromItsFirstTileToItsLast) {
  GameplayRig rig;
  // The range {2, 1} covers 2 s to 3 s: the flag goes up at the tile at 2 s and down at the one at
  // 3 s.
  rig.Start(OnsetText({{1}, {2}, {3}, {4}, {5}}, 120, {{2, 1}}));
  GameplayController& c = *rig.controller;
  rig.PlayNow();
  const auto& fx = c.MapController->CurrentMapController->MapEnvironment->HighLightFX;
  const struct {
    float time;
    bool on;
  } rows[] = {{1.9f, false}, {2.0f, true}, {2.9f, true}, {3.0f, false}, {4.5f, false}};
  for (const auto& row : rows) {
    c.AudioController->AudioTime = row.time;
    // Five frames add about 0.083 s, so 1.9 ends near 1.983 and 2.9 near 2.983, both still short
    // of the next switch. They also give the three effects, which start one frame apart, time to
    // follow.
    rig.tw.Steps(5);
    SCOPED_TRACE(row.time);
    EXPECT_EQ(c.IsHighlighting, row.on);
    for (auto* ps : fx) EXPECT_EQ(ps->isPlaying(), row.on);
  }
}

TEST_F(GameplayControllerTest, ARevivedRunResumesWhereItStoppedWithItsColour) {
  // The status a missed run leaves behind: keep the colour, and the colour is 2.
  GameplayStatus::ResetColor = false;
  GameplayStatus::CurrentMapColorID = 2;
  GameplayRig rig;
  // Resumed on a colour-change tile: its change, due at the resume time, runs on the first frame
  // of the countdown.
  rig.Start(OnsetText({{1}, {1.5f}, {2}, {2.5f, 0, 1}, {3}, {4}}), 2.5f, 4, 12);
  GameplayController& c = *rig.controller;
  MapController& map = *c.MapController;
  EXPECT_EQ(c.PlayingTime, 2.5f);
  EXPECT_FLOAT_EQ(c.AudioController->AudioTime, 2.5f);
  // 2.5 s is the fourth onset, and with the starting tile at index 0 that makes it tile 4.
  EXPECT_EQ(c.ScoreController->TileIndex, 4);
  EXPECT_EQ(c.ScoreController->Score, 12);
  EXPECT_EQ(map.CurrentMapController->CurrentColor->MapColorID, MapColorID::Color2);
  // Tiles at or before the resume point show their hit look at once.
  for (TileController* t : c.ArenaController->TileControllers)
    if (t->Timestamp <= 2.5f && t->IsBeginView) {
      EXPECT_TRUE(t->IsHitted) << t->Timestamp;
    }
  // Read before the step, because the step applies the colour to the map. The initial value is
  // none of the ids 1 to 4, so the check fails if no colour-change tile was found.
  MapColorID painted{};
  for (TileController* t : c.ArenaController->TileControllers)
    if (t->IsTileColorChange) painted = t->CurrentColorID;
  rig.tw.Step();
  EXPECT_EQ(map.CurrentColorID, painted);
  EXPECT_EQ(rig.vibrations.size(), 1u);
}

// Built on the prefs fixture because the unlocked flag is a preference. It does not reset
// GameplayStatus, so the test does that itself.
class GameplaySongTest : public tt::test::PrefsTest {};

TEST_F(GameplaySongTest, ALockedSongPlaysItsDemoAndAnUnlockedOneTheFullVersion) {
  GameplayStatus::Reset();
  SongInfo song;
  song.UnlockedSong = std::make_unique<KivBoolPref>("SongInfo_Unlocked_Test", false);
  // 30000 samples in one channel at 1000 per second make 30 s, and the 90000 below make 90 s, so
  // the duration alone tells which clip was taken.
  song.ClipDemo = std::make_shared<engine::AudioClip>("demo", 1000, 1, std::vector<float>(30000));
  song.ClipSong = std::make_shared<engine::AudioClip>("song", 1000, 1, std::vector<float>(90000));
  song.RawDataDemo = OnsetRawData::Parse(OnsetText({{1}, {2}})).data;
  song.RawDataSong = OnsetRawData::Parse(OnsetText({{1}, {2}, {3}, {4}}, 100)).data;
  for (bool unlocked : {false, true}) {
    song.UnlockedSong->SetValue(unlocked);
    GameplayRig rig;
    rig.controller->InitializeAudio(song);
    SCOPED_TRACE(unlocked);
    EXPECT_EQ(rig.controller->RawData, unlocked ? song.RawDataSong : song.RawDataDemo);
    // One more than the onsets in the text, 2 + 1 or 4 + 1, for the starting tile.
    EXPECT_EQ(rig.controller->MainData->TileCount(), unlocked ? 5 : 3);
    EXPECT_FLOAT_EQ(rig.controller->AudioController->Duration, unlocked ? 90 : 30);
    // The song text is at 100 bpm, so a beat is 60 / 100 = 0.6 s; the demo's 0.5 s is a beat at
    // 120 bpm.
    EXPECT_FLOAT_EQ(rig.controller->BeatDuration, unlocked ? 0.6f : 0.5f);
  }
}

TEST_F(GameplayControllerTest, TheLevelTimeIsTheMusicTimeOfTheSameFrame) {
  GameplayRig rig;
  // The offset is not zero, so a level clock that forgot to subtract it would fail on the first
  // frame compared.
  rig.Start(Beats(0.3f));
  rig.PlayNow();
  GameplayController& c = *rig.controller;
  for (int frame = 0; frame < 300 && c.GameplayState == GameplayState::Playing; ++frame) {
    rig.tw.Step();
    ASSERT_FLOAT_EQ(c.PlayingTime, c.AudioController->AudioTime - c.RawData->AudioStartTime()) << "frame " << frame;
  }
  // The loop also ends when the run stops playing, so this makes sure that over 4 s of frames were
  // compared.
  EXPECT_GT(c.PlayingTime, 4.0f);
}

TEST_F(GameplayControllerTest, TimedActionsAndTilesSeeTheLevelTimeOfTheFrameTheyRunIn) {
  GameplayRig rig;
  rig.Start(Beats());
  rig.PlayNow();
  GameplayController& c = *rig.controller;
  // Each action checks, as it runs, that the clock it is due by is this frame's music.
  int ran = 0;
  // Gives nine actions, from 1.01 s to 1.01 + 8 * 0.37 = 3.97 s; the next would fall at 4.34 s.
  // The count after the loop shows that none was skipped or run twice.
  for (float t = 1.01f; t < 4; t += 0.37f)
    c.ActionController->AddTimeAction(t, [&c, &ran] {
      ++ran;
      EXPECT_FLOAT_EQ(c.PlayingTime, c.AudioController->AudioTime - c.RawData->AudioStartTime());
    });
  const std::vector<TileController*> tiles = c.ArenaController->TileControllers;
  // 240 frames are 4 s, enough to pass the last action at 3.97 s. A tile updated before the clock
  // would still be in state None on the first frame of its time window.
  for (int frame = 0; frame < 240 && c.GameplayState == GameplayState::Playing; ++frame) {
    rig.tw.Step();
    // The arena walked its tiles after this frame's clock: none is a frame behind.
    for (const TileController* tile : tiles)
      if (c.PlayingTime >= tile->StartTimestamp && c.PlayingTime < tile->NotExistTimestamp)
        ASSERT_NE(tile->State, TileState::None) << "tile at " << tile->Timestamp << ", frame " << frame;
  }
  EXPECT_EQ(ran, 9);
}
