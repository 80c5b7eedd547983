#include "gameplay/score_controller.h"

#include <algorithm>
#include <string>

#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "framework/core/event_id.h"
#include "framework/core/event_manager.h"
#include "gameplay/gameplay_controller.h"
#include "songs/achievement_controller.h"
#include "songs/song_controller.h"
#include "songs/song_info.h"

namespace game {

namespace {
void Restart(engine::ParticleSystem* particle) {
  if (!particle) return;
  particle->Stop(true);
  particle->Play(true);
}
}  // namespace

void ScoreController::DeactiveStatusText() {
  for (engine::GameObject* word : {PerfectObject, GreatObject, CoolObject})
    if (word) word->SetActive(false);
}

void ScoreController::SetStatus(ScoreStatus scoreStatus) {
  DeactiveStatusText();
  ApplyStatus(scoreStatus);
  ShowHideStatus();
  KivEventManager::EmitEvent(KivEventID::Gameplay_UpdateScoreUI, Payload(Score));
}

void ScoreController::ApplyStatus(ScoreStatus status) {
  const GameplayController* c = Controller();
  const bool highlight = c && c->IsHighlighting;
  switch (status) {
    case ScoreStatus::Perfect: {
      Score += highlight ? 4 : 2;
      ++Counts.Perfect;
      const bool streak = PerfectCount >= 1;
      PerfectCount += 1;
      IsPerfectConsecutive = streak;
      if (PerfectText) PerfectText->text = streak ? "PERFECT x" + std::to_string(PerfectCount) : "PERFECT";
      if (PerfectObject) PerfectObject->SetActive(true);
      Restart(PerfectParticle);
      AchievementController::UpdateAchievementPerfectTime(1);
      break;
    }
    case ScoreStatus::Great:
      Score += highlight ? 2 : 1;
      ++Counts.Great;
      PerfectCount = 0;
      IsPerfectConsecutive = false;
      if (GreatObject) GreatObject->SetActive(true);
      Restart(GreatParticle);
      break;
    case ScoreStatus::Cool:
      Score += 1;
      ++Counts.Cool;
      PerfectCount = 0;
      IsPerfectConsecutive = false;
      if (CoolObject) CoolObject->SetActive(true);
      break;
  }
}

void ScoreController::ShowHideStatus() {
  if (!GroupTextObject) return;
  engine::Transform* group = GroupTextObject->transform();
  _tweenShowStatus.Kill(true);
  _tweenHideStatus.Kill();
  _tweenShowStatus = engine::Tweens::LocalScale(group, 1.0f, kPopInDuration)
                         .SetEase(engine::Ease::Linear)
                         .OnStart([this, group] {
                           if (_isEndScale) {
                             group->localScale = glm::vec3(0.5f);
                             _isEndScale = false;
                           }
                           engine::Tweens::ShakeScale(group, 0.15f, 0.05f, 10, 90, true).SetLink(this);
                           engine::Tweens::ShakeRotation(group, 0.15f, 0.05f, 10, 90, true).SetLink(this);
                         })
                         .OnComplete([this, group] {
                           _isEndScale = true;
                           _tweenHideStatus = engine::Tweens::LocalScale(group, 0.0f, kShrinkDuration)
                                                  .SetEase(engine::Ease::Linear)
                                                  .SetDelay(kShowDuration)
                                                  .SetLink(this);
                         })
                         .SetLink(this);
}

float ScoreController::GetCurrentRank() const {
  const GameplayController* c = Controller();
  if (!c || !c->MainData || !c->MainData->DataSongRange || c->MainData->DataSongRange->length <= 0) return 0;
  return std::clamp(3 * c->PlayingTime / c->MainData->DataSongRange->length, 0.0f, 3.0f);
}

void ScoreController::SaveBestScore() {
  const auto& song = SongController::PlayingSong;
  if (song && song->BestScore) song->BestScore->SetValue(std::max(OldScore, Score));
}

}  // namespace game
