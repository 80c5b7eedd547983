/*
 * Checks how landings become points, streak texts and the word on screen, how the word's scale
 * runs over time, and how rank and best score are worked out. Play sends a list of landings
 * through SetStatus and compares the running total, the visible word and the reported score after
 * each. The other tests set the controller's fields directly and step frames only where an
 * animation is involved.
 */
#include <gtest/gtest.h>

#include "engine/prefs/preference_store.h"
#include "framework/core/event_id.h"
#include "framework/core/event_manager.h"
#include "songs/song_controller.h"
#include "songs/song_description.h"
#include "songs/song_info.h"
#include "tests/gameplay/run_rig.h"
#include "tests/support/prefs_fixture.h"

using namespace game;
using tt::test::RunRig;

namespace {

// The score is the running total after the landing, not the points it earned; a null text skips
// the check of the Perfect text.
struct Landing {
  ScoreStatus status;
  int score;
  const char* word;  // the object shown
  const char* text;  // the Perfect text, when Perfect
};

void Play(RunRig& rig, const std::vector<Landing>& landings) {
  std::vector<int> reported;
  KivEventManager::StartListening(KivEventID::Gameplay_UpdateScoreUI, rig.controller,
                                  [&](const Payload& p) { reported.push_back(PayloadAs<int>(p)); });
  for (const Landing& l : landings) {
    rig.score->SetStatus(l.status);
    EXPECT_EQ(rig.score->Score, l.score);
    const std::string shown = rig.score->PerfectObject->activeSelf() ? "Perfect"
                              : rig.score->GreatObject->activeSelf() ? "Great"
                              : rig.score->CoolObject->activeSelf()  ? "Cool"
                                                                     : "";
    EXPECT_EQ(shown, l.word);
    // The chain above stops at the first active word, so this count is what catches two words
    // showing together.
    int activeWords = rig.score->PerfectObject->activeSelf() + rig.score->GreatObject->activeSelf() +
                      rig.score->CoolObject->activeSelf();
    EXPECT_EQ(activeWords, 1);
    if (l.text) {
      EXPECT_EQ(rig.score->PerfectText->text, l.text);
    }
    // Calling back() on an empty vector is undefined, so this has to stop Play first. It leaves
    // Play only, not the calling test.
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), l.score);
  }
  EXPECT_EQ(reported.size(), landings.size());
}

class ScoreBestTest : public tt::test::PrefsTest {};

}  // namespace

TEST(ScoreController, PointsStreaksAndTextsOutsideAndInsideHighlights) {
  {
    RunRig rig(tt::test::LevelText({0.5f}));
    // Perfect earns 2, Great and Cool 1 each. The Great ends the streak, so the next Perfect shows
    // no count.
    Play(rig, {{ScoreStatus::Perfect, 2, "Perfect", "PERFECT"},
               {ScoreStatus::Perfect, 4, "Perfect", "PERFECT x2"},
               {ScoreStatus::Perfect, 6, "Perfect", "PERFECT x3"},
               {ScoreStatus::Great, 7, "Great", nullptr},
               {ScoreStatus::Perfect, 9, "Perfect", "PERFECT"},
               {ScoreStatus::Cool, 10, "Cool", nullptr}});
    EXPECT_EQ(rig.score->PerfectCount, 0);
    EXPECT_FALSE(rig.score->IsPerfectConsecutive);
  }
  {
    RunRig rig(tt::test::LevelText({0.5f}));
    rig.controller->IsHighlighting = true;
    // In a highlight Perfect earns 4 and Great 2, while Cool still earns 1: 4, 8, 10, 14, 15.
    Play(rig, {{ScoreStatus::Perfect, 4, "Perfect", "PERFECT"},
               {ScoreStatus::Perfect, 8, "Perfect", "PERFECT x2"},
               {ScoreStatus::Great, 10, "Great", nullptr},
               {ScoreStatus::Perfect, 14, "Perfect", "PERFECT"},
               {ScoreStatus::Cool, 15, "Cool", nullptr}});
  }
}

TEST(ScoreController, TheWordPopsInStaysAndShrinksAway) {
  RunRig rig(tt::test::LevelText({0.5f}));
  auto* group = rig.score->GroupTextObject->transform();
  group->localScale = glm::vec3(0);
  rig.score->SetStatus(ScoreStatus::Perfect);
  rig.tw.Steps(20);  // the 0.25 s pop-in and its shake are over
  EXPECT_NEAR(group->localScale.x, 1, 1e-4f);
  rig.tw.Steps(40);  // still showing a second after the landing
  EXPECT_NEAR(group->localScale.x, 1, 1e-4f);
  rig.tw.Steps(33);  // about 1.55 s: the shrink-out after the 1 s stay is over
  EXPECT_NEAR(group->localScale.x, 0, 1e-4f);
  // The next word after it had shrunk away pops from half size.
  rig.score->SetStatus(ScoreStatus::Great);
  // One frame in, a start at 0.5 has grown slightly and falls within 0.45 to 0.7; a start from 0
  // or from full size would not.
  rig.tw.Step();
  EXPECT_GT(group->localScale.x, 0.45f);
  EXPECT_LT(group->localScale.x, 0.7f);
}

TEST(ScoreController, RankIsTheShareOfTheSongRangePlayed) {
  RunRig rig(tt::test::LevelText({0.5f}, 0, 0.5f, 10));
  // Rank is 3 times the playing time over the range length, held within 0 to 3: 4 / 10 * 3 = 1.2.
  // The range's start at 0.5 is not subtracted, which would give 1.05.
  const float cases[][2] = {{0, 0}, {4, 1.2f}, {10, 3}, {25, 3}, {-1, 0}};
  for (const auto& c : cases) {
    rig.controller->PlayingTime = c[0];
    EXPECT_NEAR(rig.score->GetCurrentRank(), c[1], 1e-5f) << c[0];
  }
}

TEST_F(ScoreBestTest, BestScoreKeepsTheHigherOfStoredAndRun) {
  RunRig rig(tt::test::LevelText({0.5f}));
  SongDescription description;
  description.AssetID = "Best - Test";
  auto song = std::make_shared<SongInfo>();
  song->Initialize(description);
  SongController::PlayingSong = song;
  song->BestScore->SetValue(50);
  rig.score->OldScore = 50;
  rig.score->Score = 30;
  rig.score->SaveBestScore();
  EXPECT_EQ(song->BestScore->GetValue(), 50);
  rig.score->Score = 80;
  // Saving twice shows that a repeated save of the same run leaves 80 in place.
  rig.score->SaveBestScore();
  rig.score->SaveBestScore();
  EXPECT_EQ(song->BestScore->GetValue(), 80);
  // PlayingSong is static and would otherwise outlive this test.
  SongController::PlayingSong.reset();
}
