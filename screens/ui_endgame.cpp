/*
 * Runs the screen after a run: a show fills the texts and the song card, starts the stars, buttons
 * and coin count, updates achievements, then schedules the interstitial and logs the song.
 * UpdateInfo has to come before ShowAnotherTween, because the count starts from the balance label
 * it writes and ends at the balance read after payment. Later balance changes arrive as events and
 * restart the same count. Both ways out unload the gameplay scene and finish the screen change in
 * its callback.
 */
#include "screens/ui_endgame.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "flow/scene_loader_controller.h"
#include "framework/tween/value_tween_action.h"
#include "framework/ui/base_ui_controller.h"
#include "framework/ui/mask_text.h"
#include "run/gameplay_status.h"
#include "screens/rate_dialog.h"
#include "screens/song_endgame.h"
#include "screens/star_endgame.h"
#include "screens/ui_loading.h"
#include "services/ads_bridge.h"
#include "services/pellar_bridge.h"
#include "songs/achievement_controller.h"
#include "songs/game_preferences.h"
#include "songs/song_controller.h"
#include "songs/song_info.h"
#include "songs/song_list.h"

namespace game {

namespace {

// Reads the label back, so a new count can start from the number on screen. Text that is not
// wholly a number, such as "12a", or that does not fit an int gives 0.
int DisplayedNumber(const KivMaskText* label) {
  if (!label || !label->MainText) return 0;
  const std::string& text = label->MainText->text;
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

void LogAnalytics(std::string_view name) {
  if (PellarBridge::instance && PellarBridge::instance->analytics) PellarBridge::instance->analytics->LogGameEvent(name);
}

// UTF-8 continuation bytes have the form 10xxxxxx, so the mask leaves 0x80 for them alone.
bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

int UIEndgame::StarsForRank(float rank) {
  // The negated test also sends NaN to 0. A rank of 2.9 earns 2, and the cap of 3 below keeps the
  // result within the size of Stars.
  if (!(rank >= 1)) return 0;
  return rank >= 3 ? 3 : rank >= 2 ? 2 : 1;
}

std::string UIEndgame::SongEventName(const std::string& songName, bool unlocked) {
  std::string name = songName;
  std::replace(name.begin(), name.end(), ' ', '_');
  std::replace(name.begin(), name.end(), '-', '_');
  // Twenty underscores guarantee enough characters for the cut: "My Song" ends up as "My_Song" and
  // thirteen underscores.
  name += std::string(20, '_');
  // Twenty characters, not bytes: a name is never cut inside a letter.
  size_t end = 0;
  // Each pass takes one lead byte and its continuation bytes, so twenty two-byte letters give an
  // end of 40.
  for (int chars = 0; end < name.size() && chars < 20; ++chars)
    for (++end; end < name.size() && IsUtf8Continuation(name[end]); ++end) {
    }
  return (unlocked ? "Song_Full_" : "Song_Demo_") + name.substr(0, end);
}

void UIEndgame::Initialize() {
  KivBaseUI::Initialize();
  for (auto* star : Stars)
    if (star) star->Initialize();
  if (HomeButton) HomeButton->onClick.AddListener([this] { OnHomeButtonClick(); });
  if (NextButton) NextButton->onClick.AddListener([this] { OnNextButtonClick(); });
  if (BonusButton) BonusButton->onClick.AddListener([this] { OnBonusButtonClick(); });
  KivEventManager::StartListening(KivEventID::CoinPlayer, this, &UIEndgame::OnCoinPlayerChange);
  KivEventManager::StartListening(KivEventID::CoinPlayerNotEnough, this, &UIEndgame::OnCoinNotEnough);
  if (auto* show = TweenUIShow.Get()) {
    // Ties the finish event to the forward direction, so the rating check follows the screen's
    // appearance.
    show->EventFinishWhen = KivTweenEventWhen::Forward;
    show->OnFinishEvent.AddListener([this] { CheckShowRate(); });
  }
}

void UIEndgame::ShowOther() {
  UpdateInfo();
  ShowAnotherTween();
  UpdateAchievement();
  ShowPellarInter();
}

void UIEndgame::UpdateInfo() {
  if (PlayerCoin) PlayerCoin->Initialize(std::to_string(GamePreferences::CoinPlayer->GetValue()));
  auto song = SongController::PlayingSong;
  if (PlayingSong) {
    // The name alone, in capitals: the card under it names the author.
    std::string name = song ? song->SongName : "";
    // The unsigned char parameter is needed: where char is signed, bytes of a non-ASCII name are
    // negative, and std::toupper is undefined for those.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    PlayingSong->Initialize(name);
    PlayingSong->Play();
  }
  const int score = GameplayStatus::CurrentScore;
  if (CurrentScore) CurrentScore->text = std::to_string(score);
  if (BestScore) BestScore->text = std::to_string(song && song->BestScore ? song->BestScore->GetValue() : 0);
  // Kept for the bonus button, which pays this amount: a score of 40 offers 120.
  _bonusCoin = 3 * score;
  if (BonusCoin) BonusCoin->text = std::to_string(_bonusCoin);
  // The reward callback disables the button once it has paid, so a new show has to enable it
  // again.
  if (BonusButton) BonusButton->interactable = true;
  for (auto* star : Stars)
    if (star) star->SetupBeforeStart();
  // Removes the card of the previous show. The reference is cleared too, so songDisplay() gives
  // null when the conditions below build no new card.
  if (auto* old = _songDisplay.Get()) engine::Destroy(old->gameObject());
  _songDisplay = nullptr;
  if (SongDisplayTemplate && SongDisplayParent && song) {
    SongEndgame* card = SongDisplayTemplate(SongDisplayParent);
    card->gameObject()->SetActive(true);
    card->Initialize(song);
    _songDisplay = card;
  }
}

void UIEndgame::ShowAnotherTween() {
  _numberOfStarShow = StarsForRank(GameplayStatus::CurrentRank);
  for (int i = 0; i < _numberOfStarShow; ++i)
    if (Stars[i] && Stars[i]->TweenControl) {
      // Stars start at 0.75, 0.9 and 1.05 seconds. The buttons below wait 1.5 seconds plus 0.1 for
      // each star, so 1.8 with three.
      Stars[i]->TweenControl->DelayTime = 0.75f + 0.15f * static_cast<float>(i);
      Stars[i]->TweenControl->PlayForward();
    }
  if (TweenButtons) {
    TweenButtons->DelayWhen = KivTweenDelayWhenEvent::Forward;
    TweenButtons->DelayTime = 1.5f + 0.1f * static_cast<float>(_numberOfStarShow);
    TweenButtons->PlayForward();
  }
  // Paid once per show: this is the only place the run's score becomes coins.
  GamePreferences::AddCoins(GameplayStatus::CurrentScore);
  // Read after the payment, while the label still has the earlier number to count from.
  CountCoinsTo(GamePreferences::CoinPlayer->GetValue());
  if (EndgameParticles) EndgameParticles->Play(true);
}

void UIEndgame::CountCoinsTo(int end) {
  // Taken before the running count is killed: if that count had reached 120, the new one goes on
  // from 120 instead of jumping.
  const int start = DisplayedNumber(PlayerCoin);
  _tweenCoin.Kill();
  auto show = [this](int value) {
    if (PlayerCoin) PlayerCoin->UpdateText(std::to_string(value));
  };
  _tweenCoin = KivValueTweenAction::AddValueTweenAction(
                   0, 1, 1, [show, start] { show(start); },
                   [show, start, end](float p) {
                     // The clamp keeps the number between start and end. A double holds every int
                     // exactly and keeps end - start from overflowing. From 100 to 140, a p of
                     // 0.26 gives 110.4 and shows 110.
                     const double t = std::clamp(p, 0.0f, 1.0f);
                     show(static_cast<int>(std::floor(t * (static_cast<double>(end) - start) + start)));
                   },
                   [this, show, end] {
                     show(end);
                     if (PlayerCoin) PlayerCoin->Play();
                   })
                   .SetLink(this);
}

void UIEndgame::UpdateAchievement() {
  AchievementController::UpdateAchievementCompletePlay(1);
  AchievementController::UpdateAchievementGetPoint(GameplayStatus::CurrentScore);
}

void UIEndgame::ShowPellarInter() {
  _tweenInter.Kill();
  // The tween serves as a half-second timer, with no start or update step. It is set before the
  // song check, so the ad is requested even when there is no song to log.
  _tweenInter = KivValueTweenAction::AddValueTweenAction(0, 1, 0.5f, {}, {}, [] {
                  engine::Log::Info("Show inter");
                  if (AdsBridge::instance) AdsBridge::instance->ShowInterAds();
                }).SetLink(this);
  auto song = SongController::PlayingSong;
  if (!song) return;
  // A song without an UnlockedSong entry counts as locked and gets the "Song_Demo_" prefix.
  const std::string name = SongEventName(song->SongName, song->UnlockedSong && song->UnlockedSong->GetValue());
  engine::Log::Info("Logevent: " + name);
  LogAnalytics(name);
}

void UIEndgame::CheckShowRate() {
  if (GamePreferences::CheckShowRate() && RatePrompt) RatePrompt->Show();
}

void UIEndgame::OnCoinPlayerChange(const Payload&) {
  CountCoinsTo(GamePreferences::CoinPlayer->GetValue());
}

void UIEndgame::OnCoinNotEnough(const Payload&) {
  if (!CoinButtonEffect) return;
  CoinButtonEffect->Stop(true);
  CoinButtonEffect->PlayForward();
}

void UIEndgame::OnHomeButtonClick() {
  if (!CanClick()) return;
  KivEventManager::EmitEvent(KivEventID::UI_BackgroundActive, Payload(true));
  // The pop waits for the callback, so this screen stays up until the unload is done.
  SceneLoaderController::UnloadGameplayScene([] { KivBaseUIController::PopScreen(); });
}

void UIEndgame::OnNextButtonClick() {
  if (!CanClick()) return;
  GameplayStatus::Reset();
  KivEventManager::EmitEvent(KivEventID::UI_BackgroundActive, Payload(true));
  // A catalogue of one song has no other: the same song plays again.
  const std::string current = SongController::PlayingSongID ? SongController::PlayingSongID->GetValue() : "";
  // The next song has to be set before UILoading is pushed, as that screen prepares whichever song
  // is the playing one.
  if (auto next = SongList::GetRandomSong(current)) SongController::SetPlayingSong(next->AssetID);
  GamePreferences::SetMap();
  KivEventManager::EmitEvent(KivEventID::UI_BackgroundActive, Payload(true));
  KivBaseUIController::PopScreen(false);
  // UILoading loads a gameplay scene itself, so it is pushed only once the old one has been
  // unloaded.
  SceneLoaderController::UnloadGameplayScene([] { KivBaseUIController::PushScreen<UILoading>(); });
}

void UIEndgame::OnBonusButtonClick() {
  if (!BonusButton || !BonusButton->interactable || !CanClick()) return;
  engine::Log::Info("Reward Bonus coin end game");
  if (!AdsBridge::instance || !AdsBridge::instance->adsManager) return;
  // The ad can finish after this screen is destroyed, so the callback holds a Ref and does nothing
  // once it is empty. The bonus is copied, so a later UpdateInfo cannot change the amount offered
  // at the click.
  engine::Ref<UIEndgame> self(this);
  const int bonus = _bonusCoin;
  AdsBridge::instance->adsManager->ShowReward([self, bonus] {
    if (!self) return;
    GamePreferences::AddCoins(bonus);
    // Disabled only after payment, so an ad that never completes leaves the offer open.
    if (self->BonusButton) self->BonusButton->interactable = false;
    LogAnalytics("reward_bonus_coin_endgame");
  });
}

}  // namespace game
