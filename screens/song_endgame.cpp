/*
 * Shows the finished song on the end-game screen, in a demo or a full look depending on its unlock
 * flag, and offers replay and two ways to unlock. Initialize fills the texts, picks the look, then
 * wires the buttons and the song's unlock event. The purchase handlers only write the flag; the
 * card changes its look in OnSetUnlockFullSong, when that event arrives.
 */
#include "screens/song_endgame.h"

#include <string>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "flow/scene_loader_controller.h"
#include "framework/ui/base_ui_controller.h"
#include "framework/ui/mask_text.h"
#include "run/gameplay_status.h"
#include "screens/ui_loading.h"
#include "services/ads_bridge.h"
#include "services/pellar_bridge.h"
#include "songs/game_preferences.h"
#include "songs/song_info.h"

namespace game {

namespace {

// Only sets the text; InitImage later starts the pair that belongs to the visible look.
void ShowText(KivMaskText* text, const std::string& value) {
  if (!text) return;
  text->Stop();
  text->Initialize(value);
}

void Play(KivMaskText* text) {
  if (text) text->Play();
}

void SetActive(engine::GameObject* go, bool active) {
  if (go) go->SetActive(active);
}

}  // namespace

// A null song leaves the card unwired, so the Init methods below can use _songInfo unchecked. Call
// once per card, as the button listeners add up.
void SongEndgame::Initialize(std::shared_ptr<SongInfo> song) {
  _songInfo = std::move(song);
  if (!_songInfo) return;
  InitText();
  InitImage();
  InitEventButton();
  InitKivEvent();
}

// A song without an unlock flag counts as locked.
bool SongEndgame::Unlocked() const { return _songInfo && _songInfo->UnlockedSong && _songInfo->UnlockedSong->GetValue(); }

// A card outside any KivBaseUI accepts clicks, as there is no screen to refuse them.
bool SongEndgame::CanClick() {
  auto* screen = gameObject()->GetComponentInParent<KivBaseUI>();
  return !screen || screen->CanClick();
}

void SongEndgame::InitText() {
  ShowText(SongTextDemo, _songInfo->SongName);
  ShowText(AuthorTextDemo, _songInfo->Author);
  ShowText(SongText, _songInfo->SongName);
  ShowText(AuthorText, _songInfo->Author);
  if (CoinText) CoinText->text = std::to_string(_songInfo->CoinUnlock);
}

void SongEndgame::InitImage() {
  const bool unlocked = Unlocked();
  SetActive(NoneDemoPlayButton, unlocked);
  SetActive(NoneDemoObject, unlocked);
  SetActive(DemoPlayButton, !unlocked);
  SetActive(DemoObject, !unlocked);
  Play(unlocked ? SongText : SongTextDemo);
  Play(unlocked ? AuthorText : AuthorTextDemo);
}

void SongEndgame::InitEventButton() {
  if (PlayButton) PlayButton->onClick.AddListener([this] { OnPlayButtonClick(); });
  if (BuySongAdsButton) BuySongAdsButton->onClick.AddListener([this] { OnBuyFullSongWithAds(); });
  if (BuySongCoinButton) BuySongCoinButton->onClick.AddListener([this] { OnBuyFullSongWithCoin(); });
}

void SongEndgame::InitKivEvent() {
  // The asset id is part of the event name, so a card hears only its own song's unlock. OnDestroy
  // builds the same name to unsubscribe, so AssetID must not change in between.
  KivEventManager::StartListening(std::string(KivEventID::Song_UnlockSong) + _songInfo->AssetID, this,
                                  &SongEndgame::OnSetUnlockFullSong);
}

void SongEndgame::OnDestroy() {
  // The card is replaced on every show; its listener must not outlive it.
  if (_songInfo)
    KivEventManager::StopListening(std::string(KivEventID::Song_UnlockSong) + _songInfo->AssetID, this,
                                   &SongEndgame::OnSetUnlockFullSong);
}

// Resets the run and sets the map before the end-game screen is popped. The loading screen is
// pushed from the callback handed to UnloadGameplayScene, not straight after the pop.
void SongEndgame::OnPlayButtonClick() {
  if (!CanClick()) return;
  GameplayStatus::Reset();
  GamePreferences::SetMap();
  KivEventManager::EmitEvent(KivEventID::UI_BackgroundActive, Payload(true));
  KivBaseUIController::PopScreen(false);
  // The playing song is unchanged: an unlock bought on this card makes the replay the full song.
  SceneLoaderController::UnloadGameplayScene([] { KivBaseUIController::PushScreen<UILoading>(); });
}

void SongEndgame::OnBuyFullSongWithAds() {
  // Unlocked is tested before CanClick, so an owned song shows no ad.
  if (!_songInfo || Unlocked() || !CanClick()) return;
  engine::Log::Info("Reward buy song with ads");
  if (!AdsBridge::instance || !AdsBridge::instance->adsManager) return;
  // The callback holds the song rather than the card, so a reward that arrives after the card is
  // gone can still unlock it.
  auto song = _songInfo;
  AdsBridge::instance->adsManager->ShowReward([song] {
    if (song->UnlockedSong) song->UnlockedSong->SetValue(true);
    if (PellarBridge::instance && PellarBridge::instance->analytics)
      PellarBridge::instance->analytics->LogGameEvent("reward_buy_song_endgame");
  });
}

void SongEndgame::OnBuyFullSongWithCoin() {
  // The unlock test comes before the spending, so tapping again on an owned song costs nothing.
  if (!_songInfo || Unlocked() || !CanClick()) return;
  // Too few coins: the balance stays and "CoinPlayerNotEnough" pulses the coin display.
  if (!GamePreferences::TrySpendCoins(_songInfo->CoinUnlock)) return;
  // Reached only once the coins are taken: with a price of 100 and a balance of 80, TrySpendCoins
  // fails and the flag stays as it was.
  if (_songInfo->UnlockedSong) _songInfo->UnlockedSong->SetValue(true);
}

// Serves both purchase paths and sets the same four objects as InitImage. Repeating it is
// harmless, since it sets fixed states.
void SongEndgame::OnSetUnlockFullSong(const Payload&) {
  SetActive(DemoObject, false);
  SetActive(DemoPlayButton, false);
  SetActive(NoneDemoObject, true);
  SetActive(NoneDemoPlayButton, true);
}

}  // namespace game
