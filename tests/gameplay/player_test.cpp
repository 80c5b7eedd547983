/*
 * Checks how the character judges landings, hops through a level, falls after a miss and ends a
 * run, and how its animation follows the time in the air. RunRig builds a level from tile times;
 * some tests place the character by hand and call one method, others tick frames until an event
 * arrives. EventLog takes the gameplay controller's part when the character misses, since RunRig
 * does not do that itself. The ShotMultiplier and MultiRange tests check the curves behind the
 * hops without running a level.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/rigidbody.h"
#include "framework/core/event_id.h"
#include "framework/core/event_manager.h"
#include "gameplay/shot_multiplier.h"
#include "run/multi_range.h"
#include "tests/gameplay/run_rig.h"

using namespace game;
using tt::test::RunRig;

namespace {

// Puts config values in place for one test and restores the shipped asset afterwards.
struct ConfigScope {
  std::shared_ptr<GameplayConfigFields> config;
  ConfigScope() {
    // A copy of the current values, so a test changes the one it needs, keeps the rest and leaves
    // the original object untouched.
    config = std::make_shared<GameplayConfigFields>(*GameplayConfigFields::Instance());
    GameplayConfigFields::ResetInstance(config);
  }
  // In the destructor, so the config is restored even when a failed ASSERT leaves the test early.
  ~ConfigScope() { GameplayConfigFields::ResetInstance(); }
};

// Create it after the rig, because its listener object needs the rig's world. The callbacks hold
// pointers to the log and the rig, so both must live as long as frames are run.
struct EventLog {
  engine::GameObject* owner = engine::GameObject::Create("Listener");
  int die = 0, end = 0;
  // Stays at -1 until the end event, and then holds the clock at the moment the event was sent.
  float endTime = -1;
  explicit EventLog(RunRig& rig) {
    KivEventManager::StartListening(KivEventID::Gameplay_Die, owner, [this, &rig](const Payload&) {
      ++die;
      // What the gameplay controller does on a miss: the clock stops and the character falls.
      rig.controller->GameplayState = GameplayState::End;
      rig.player->StopPlay();
    });
    KivEventManager::StartListening(KivEventID::Gameplay_End, owner, [this, &rig](const Payload&) {
      ++end;
      endTime = rig.controller->PlayingTime;
    });
  }
};

}  // namespace

TEST(PlayerController, LandingJudgementTolerances) {
  struct Case {
    float offset;
    bool lands;
    const char* word;
  };
  // Class defaults: a = 3.975, ViewRange 22: Perfect up to 0.0602, Great 0.0903, Cool 0.1807.
  const Case cases[] = {{0.0f, true, "Perfect"}, {0.05f, true, "Perfect"}, {-0.08f, true, "Great"},
                        {0.15f, true, "Cool"},   {0.18f, true, "Cool"},    {0.2f, false, nullptr}};
  // A new rig for each case, so a word shown by one landing cannot be taken for the next one's.
  for (const Case& c : cases) {
    RunRig rig(tt::test::LevelText({0.5f}));
    rig.player->Initialize();
    // The tile is moved off the centre so that the distance is measured from the tile. The sign
    // does not matter: -0.08 is judged by 0.08, which is above 0.0602 and within 0.0903, so Great.
    rig.tiles[1]->XPosition = 0.3f;
    rig.player->XPosition = 0.3f + c.offset;
    EXPECT_EQ(rig.player->IsImpact(1), c.lands) << c.offset;
    const char* shown = rig.score->PerfectObject->activeSelf() ? "Perfect"
                        : rig.score->GreatObject->activeSelf() ? "Great"
                        : rig.score->CoolObject->activeSelf()  ? "Cool"
                                                               : nullptr;
    if (c.word)
      EXPECT_STREQ(shown, c.word) << c.offset;
    else
      EXPECT_EQ(shown, nullptr) << c.offset;
  }
}

TEST(PlayerController, ImmortalHitsAMissedTileWithoutAStatus) {
  ConfigScope scope;
  scope.config->IsImmortal = true;
  RunRig rig(tt::test::LevelText({0.5f}));
  rig.player->Initialize();
  // Half a unit from the tile is far outside the 0.1807 of the widest judgement, so a normal run
  // would die here.
  rig.player->XPosition = 0.5f;
  int died = 0;
  KivEventManager::StartListening(KivEventID::Gameplay_Die, rig.controller, [&](const Payload&) { ++died; });
  rig.player->CheckCollisionImpact(1);
  EXPECT_EQ(died, 0);
  // The tile still counts as hit and the index moves on, so the run can go on, but there are no
  // points and no word.
  EXPECT_TRUE(rig.tiles[1]->IsHitted);
  EXPECT_EQ(rig.score->TileIndex, 1);
  EXPECT_EQ(rig.score->Score, 0);
  EXPECT_FALSE(rig.score->PerfectObject->activeSelf() || rig.score->GreatObject->activeSelf() ||
               rig.score->CoolObject->activeSelf());
}

TEST(PlayerController, TrailRunsFromTheSecondPerfectInARowUntilAGreatOrCool) {
  RunRig rig(tt::test::LevelText({0.5f, 1, 1.5f, 2}));
  rig.player->Initialize();
  // Lands on a tile at a given distance from its centre and tells whether the trail is running
  // afterwards.
  auto land = [&](int index, float offset) {
    rig.player->XPosition = rig.tiles[index]->XPosition + offset;
    rig.player->IsImpact(index);
    return rig.player->PlayerTrailFX->isPlaying();
  };
  // The first Perfect does not start the trail, the second does, 0.01 is still a Perfect and keeps
  // it, and 0.08 is a Great and stops it.
  EXPECT_FALSE(land(1, 0));
  EXPECT_TRUE(land(2, 0));
  EXPECT_TRUE(land(3, 0.01f));
  EXPECT_FALSE(land(4, 0.08f));
}

TEST(PlayerController, ReportedPositionIsLimitedByManScaleX) {
  for (float limit : {1.0f, 0.5f}) {
    ConfigScope scope;
    scope.config->ManScaleX = limit;
    RunRig rig(tt::test::LevelText({0.5f, 1}));
    rig.StartPlaying();
    // Calls the listeners as the swipe controller would, so just their handling of the position is
    // tested: 0.9 stays 0.9 with a limit of 1 and becomes 0.5 with a limit of 0.5. The camera gets
    // the limited value too.
    for (const auto& report : rig.swipe->OnPositionChanged) report(0.9f);
    EXPECT_FLOAT_EQ(rig.player->XPosition, std::min(0.9f, limit));
    EXPECT_FLOAT_EQ(rig.camera->XPosition, rig.player->XPosition);
  }
}

TEST(PlayerActionController, HopsLandOnTheBeatAndTheClosingJumpEndsFiveBeatsLater) {
  RunRig rig(tt::test::LevelText({0.5f, 1, 2}));
  EventLog events(rig);
  rig.StartPlaying();
  float peak = 0;
  // The condition also samples the height each time it is asked, because a hop's top is gone again
  // by the time the run ends.
  ASSERT_TRUE(rig.TickUntil([&] {
    peak = std::max(peak, rig.player->YPosition);
    return events.end > 0;
  }));
  EXPECT_EQ(events.die, 0);
  EXPECT_EQ(rig.score->TileIndex, 3);
  // Two points for each Perfect: 3 * 2 = 6.
  EXPECT_EQ(rig.score->Score, 6);  // three Perfects on centred tiles
  // The last landing is judged on the frame the clock reaches 2 s; the jump lasts 5 beats of 0.5 s.
  EXPECT_NEAR(events.endTime, 2.0f + 2.5f, 1.5f / 60);
  // The closing jump ran ten beats of path and rose by the end height.
  EXPECT_NEAR(rig.player->TimeEnd - 2.0f, 5.0f, 1.5f / 60);
  // It rises from where the last arc was when the landing was judged (at most a frame before its end).
  EXPECT_GE(rig.player->YPosition, GameplayConfigFields::Current().EndHeight);
  EXPECT_LT(rig.player->YPosition, GameplayConfigFields::Current().EndHeight + 1);
  EXPECT_GT(peak, 0);
  EXPECT_EQ(rig.anim->CurrentState, PlayerAnimationState::Idle);
}

TEST(PlayerActionController, AMissOnTheLastTileFallsWithoutAClosingJump) {
  RunRig rig(tt::test::LevelText({0.5f, 1}));
  EventLog events(rig);
  // The character stays in the centre, so 0.5 is beyond the 0.1807 limit and the last tile is
  // missed.
  rig.tiles[2]->XPosition = 0.5f;
  rig.StartPlaying();
  rig.TickUntil([&] { return events.die > 0; }, 200);
  ASSERT_EQ(events.die, 1);
  // Stays at the last tile landed on; the missed one is not counted.
  EXPECT_EQ(rig.score->TileIndex, 1);
  EXPECT_FALSE(rig.player->CheckImpact);
  const glm::vec3 before = rig.body->transform()->position();
  auto* fall = rig.body->GetComponent<engine::Rigidbody>();
  ASSERT_NE(fall, nullptr);
  // The fall keeps moving forward, at half of RunSpeed, which is why z must also grow below.
  EXPECT_FLOAT_EQ(fall->velocity.z, GameplayConfigFields::Current().RunSpeed * 0.5f);
  // 600 frames are 10 s, far more than the 2.5 s of a closing jump, so an end event would have
  // come by now.
  rig.tw.Steps(600);
  EXPECT_EQ(events.end, 0);
  EXPECT_EQ(events.die, 1);
  const glm::vec3 after = rig.body->transform()->position();
  EXPECT_LT(after.y, before.y);
  EXPECT_GT(after.z, before.z);
}

TEST(PlayerActionController, ARevivedRunHopsOnFromItsSeekTile) {
  RunRig rig(tt::test::LevelText({0.5f, 1, 1.5f}));
  EventLog events(rig);
  // Both are set to the time of tile 2, as on a revive there: the clock starts at the seek time,
  // and the hops go on from the tile standing at it.
  rig.controller->SeekTime = rig.controller->PlayingTime = 1.0f;
  rig.StartPlaying();
  ASSERT_TRUE(rig.TickUntil([&] { return events.end > 0; }));
  // The tile at 1.5 s gives the one Perfect, 2 points; the tiles at 0.5 s and 1 s are behind and
  // give none.
  EXPECT_EQ(rig.score->Score, 2);  // only the last tile is still ahead
  EXPECT_FALSE(rig.tiles[1]->IsHitted);
}

TEST(PlayerAnimController, StateAndSpeedFollowTheTimeInTheAir) {
  RunRig rig(tt::test::LevelText({0.5f}));
  rig.player->Initialize();
  rig.anim->ChangeState(0.2f);
  EXPECT_EQ(rig.anim->CurrentState, PlayerAnimationState::ShortJump);
  EXPECT_TRUE(rig.animator->IsInState("Jump Short"));
  // The speed is a fixed length divided by the time in the air, so a shorter hop plays faster. At
  // 0.5 s, with the same length, it is 0.2 / 0.5 = 0.4 of this value.
  EXPECT_FLOAT_EQ(rig.animator->GetFloat("Speed Multiplier"), tt::test::kJumpShort / 0.2f);
  rig.anim->ChangeState(0.5f);
  EXPECT_EQ(rig.anim->CurrentState, PlayerAnimationState::NormalJump);
  EXPECT_TRUE(rig.animator->IsInState("Jump Normal"));
  EXPECT_FLOAT_EQ(rig.animator->GetFloat("Speed Multiplier"), tt::test::kJumpShort / 0.5f);

  // A long jump has three stages: a rise of 0.25 s, 1.0 s in the air, then the way down. The last
  // begins at 1.25 s, so 1.3 s is already in it.
  rig.anim->ChangeState(1.5f);
  EXPECT_EQ(rig.anim->CurrentState, PlayerAnimationState::LongJump);
  EXPECT_TRUE(rig.animator->IsInState("Jump Long Up"));
  rig.tw.Steps(18);  // 0.3 s: past the 0.25 s rise
  EXPECT_TRUE(rig.animator->IsInState("Jump Long In Air"));
  rig.tw.Steps(60);  // 1.3 s: past the rise and the 1.0 s in the air
  EXPECT_TRUE(rig.animator->IsInState("Jump Long Down"));
  // A negative time means no hop and puts the character back to idle.
  rig.anim->ChangeState(-1);
  EXPECT_TRUE(rig.animator->IsInState("Idle"));
}

TEST(ShotMultiplier, SymmetricHopRisesToItsHeightAtHalfTime) {
  const float h = 5;
  const ShotMultiplier shot(0.5f, 0, h, h, 0, 1.66667f);
  // The expected exponent is the given 1.66667 plus 1. At v = 0.25 the curve gives 5 * (1 -
  // 0.5^2.66667), about 4.21; at 0.5 it gives the full 5, and at both ends 0.
  for (float v : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f})
    EXPECT_NEAR(shot.GetYPosition(v), h * (1 - std::pow(std::abs(2 * v - 1), 2.66667f)), 1e-4f) << v;
}

TEST(ShotMultiplier, FreeRiseAndFallJoinTheArcContinuously) {
  const ShotMultiplier shot(1, 1, 3, 2, 1, 1.5f);
  EXPECT_NEAR(shot.GetYPosition(0), 0, 1e-4f);
  // The end height is the free rise plus the arc's rise, less the arc's fall and the free fall: 1
  // + 3 - 2 - 1 = 1.
  EXPECT_NEAR(shot.GetYPosition(1), 1 + 3 - 2 - 1, 1e-4f);
  for (float v = 0.01f; v < 1; v += 0.01f)
    EXPECT_NEAR(shot.GetYPosition(v), shot.GetYPosition(v - 0.001f), 0.05f) << v;  // no jumps
  const ShotMultiplier riseOnly(1, 0, 2, 0, 0, 1.5f);
  EXPECT_NEAR(riseOnly.GetYPosition(1), 2, 1e-4f);
}

TEST(MultiRange, IndexAndDistanceThroughThePoints) {
  MultiRange r;
  r.curve = {{0.1f, 1}, {0.3f, 3}, {0.5f, 7}};
  // A straight switch curve makes the blend between two points linear, so the values below can be
  // worked out by hand.
  r.switchCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(r.GetIndex(0.05f), 0);
  // 0.2 lies halfway between 0.1 and 0.3, hence index 0.5, and there the distance is halfway
  // between 1 and 3, hence 2. Times outside the points stay at the first or last index.
  EXPECT_FLOAT_EQ(r.GetIndex(0.2f), 0.5f);
  EXPECT_FLOAT_EQ(r.GetIndex(0.4f), 1.5f);
  EXPECT_FLOAT_EQ(r.GetIndex(2), 2);
  EXPECT_FLOAT_EQ(r.GetDistance(0.5f), 2);
  EXPECT_FLOAT_EQ(r.GetDistance(1.5f), 5);
  EXPECT_FLOAT_EQ(r.GetDistance(2), 7);
  // The scale stretches the points' times: 0.6 / 2 = 0.3, the second point, index 1. Its distance
  // of 3 is then multiplied by 10.
  r.timeScale = 2;
  r.distanceScale = 10;
  EXPECT_FLOAT_EQ(r.GetIndex(0.6f), 1);
  EXPECT_FLOAT_EQ(r.GetDistance(1), 30);
}

TEST(MultiRange, ShippedHopHeightsRiseWithTheHopDuration) {
  tt::test::TestWorld tw;
  const MultiRange& r = GameplayConfigFields::Current().UpHeightRange;
  ASSERT_GE(r.curve.size(), 2u);
  // Starting from 0 also requires the shortest hop to have a height above zero.
  float last = 0;
  for (float d : {0.1f, 0.2f, 0.4f, 0.6f, 1.0f, 2.0f}) {
    const float h = r.GetDistance(r.GetIndex(d));
    EXPECT_GT(h, last) << d;
    last = h;
  }
}

TEST(PlayerActionController, TwoTilesAtOneTimeAreBothJudgedAndTheCharacterStaysOnThePath) {
  // The hop between the first two tiles lasts no time at all, so any division by its duration
  // could give a height that is not a number.
  RunRig rig(tt::test::LevelText({0.5f, 0.5f, 1}));
  EventLog events(rig);
  rig.StartPlaying();
  // Once false it stays false, so a bad height on a single frame is still seen after the run has
  // recovered.
  bool finite = true;
  ASSERT_TRUE(rig.TickUntil([&] {
    finite = finite && std::isfinite(rig.player->YPosition) && std::isfinite(rig.player->Character
                                                                                  ? rig.player->Character->position().y
                                                                                  : rig.player->transform()->position().y);
    return events.end > 0;
  }));
  EXPECT_TRUE(finite);
  EXPECT_EQ(rig.score->Counts.Perfect, 3);
  EXPECT_EQ(rig.score->TileIndex, 3);
}
