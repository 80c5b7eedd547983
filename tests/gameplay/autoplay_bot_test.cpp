/*
 * Lets the bot play a level through simulated input, then measures the spread of its aiming
 * errors. In the full run the bot steers before each tick, so that the frame sees the drag, until
 * an end or die event arrives. The second test needs no level and only samples DrawError.
 */
#include "gameplay/autoplay_bot.h"

#include <gtest/gtest.h>

#include "framework/core/event_id.h"
#include "framework/core/event_manager.h"
#include "tests/gameplay/run_rig.h"

using namespace game;
using tt::test::RunRig;

namespace {

// The first beat falls at one interval, not at zero: 24 beats of 0.25 run from 0.25 to 6.
std::vector<float> Beats(int n, float beat) {
  std::vector<float> t;
  for (int i = 1; i <= n; ++i) t.push_back(static_cast<float>(i) * beat);
  return t;
}

}  // namespace

TEST(AutoplayBot, PerfectSkillLandsEveryTileThroughSimulatedDrags) {
  RunRig rig(tt::test::LevelText(Beats(24, 0.25f)));
  engine::Pcg32 layout(7);
  // Spreads the tiles over -0.6 to 0.6 with a fixed seed; tile 0 keeps its place.
  for (size_t i = 1; i < rig.tiles.size(); ++i) rig.tiles[i]->XPosition = layout.NextFloat() * 1.2f - 0.6f;
  int ended = 0, died = 0;
  KivEventManager::StartListening(KivEventID::Gameplay_End, rig.controller, [&](const Payload&) { ++ended; });
  KivEventManager::StartListening(KivEventID::Gameplay_Die, rig.controller, [&](const Payload&) { ++died; });
  AutoplayBot bot(rig.input, AutoplayBot::Skill::Perfect, 1);
  rig.tw.Step();
  rig.swipe->StartPlay();
  rig.StartPlaying();
  // The frame limit ends a run that neither finishes nor dies, which then fails on the ended
  // count.
  for (int i = 0; i < 2000 && !ended && !died; ++i) {
    bot.Steer(*rig.controller);
    rig.Tick();
  }
  EXPECT_EQ(died, 0);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(rig.score->TileIndex, 24);
  EXPECT_EQ(rig.score->PerfectCount, 24);
  EXPECT_EQ(rig.score->Score, 48);
}

TEST(AutoplayBot, SloppyErrorsSpreadOverEveryJudgement) {
  tt::test::TestWorld tw;
  engine::InputSimulator& input = engine::InputSimulator::Install(tw.world());
  AutoplayBot bot(input, AutoplayBot::Skill::Sloppy, 3);
  const auto& k = GameplayConfigFields::Current();
  const float unit = k.WorldSpaceTileSize / k.ViewRange;
  int counts[4] = {};
  const int draws = 4000;
  for (int i = 0; i < draws; ++i) {
    const float e = std::abs(bot.DrawError());
    // The bands end at a third, a half and one whole unit, and index 3 counts errors beyond that.
    counts[e <= unit / 3 ? 0 : e <= unit / 2 ? 1 : e <= unit ? 2 : 3]++;
  }
  EXPECT_GT(counts[0], draws / 2);
  EXPECT_GT(counts[1], draws / 20);
  EXPECT_GT(counts[2], draws / 20);
  EXPECT_GT(counts[3], 0);
  EXPECT_LT(counts[3], draws / 20);
}
