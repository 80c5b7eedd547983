/*
 * Runs one row of a home song list: its look, its preview and its buttons. Initialize binds the
 * row to a shared song record; from then on clicks change shared state (the selected song, the
 * unlock flag, the music), and events sent back under the song's id update the row. A preview tap
 * waits in a delay hosted by the music controller, then plays the demo at once or loads it first.
 * Callbacks that may outlast the row hold a checked reference or the song itself.
 */
#include "screens/home_song_info.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "flow/audio_bgm_controller.h"
#include "flow/audio_ux_controller.h"
#include "framework/core/event_id.h"
#include "framework/tween/tween_ui_rotation.h"
#include "framework/ui/base_ui_controller.h"
#include "framework/ui/mask_text.h"
#include "framework/util/func_go.h"
#include "run/gameplay_status.h"
#include "screens/home_own_songs.h"
#include "screens/ui_home.h"
#include "screens/ui_loading.h"
#include "services/ads_bridge.h"
#include "services/pellar_bridge.h"
#include "songs/game_preferences.h"
#include "songs/song_controller.h"
#include "songs/song_info.h"

namespace game {

namespace {
void SetActive(engine::GameObject* go, bool active) {
  if (go) go->SetActive(active);
}
void InitMask(KivMaskText* mask, const std::string& text) {
  if (mask) mask->Initialize(text);
}
// The listener keeps the row as a plain pointer, so the button must not outlive it.
void OnClick(engine::Button* button, HomeSongInfo* self, void (HomeSongInfo::*handler)()) {
  if (button) button->onClick.AddListener([self, handler] { (self->*handler)(); });
}
bool Busy(const SongInfo& song) { return song.IsDownloading || song.IsLoading; }
}  // namespace

// Call it once per row, with a non-null song. The steps below read _songInfo without a check, so
// it is stored first; a second call would add the listeners again and narrow an imported song's
// labels twice.
void HomeSongInfo::Initialize(std::shared_ptr<SongInfo> songInfo, int indexInScroller,
                              const std::string& nameInHierarchy, const std::string& category) {
  _songInfo = std::move(songInfo);
  gameObject()->name = nameInHierarchy;
  IndexInScroller = indexInScroller;
  Category = category;
  InitText();
  InitImage();
  InitEventButton();
  InitKivEvent();
}

void HomeSongInfo::InitText() {
  // The player's own songs end their title column with the delete button.
  if (_songInfo->IsImported && DeleteButton) {
    // Each label loses the button's width plus 16: with a button 60 wide, both give up 76.
    const float room = DeleteButton->gameObject()->rectTransform()->sizeDelta.x + 16;
    for (KivMaskText* mask : {SongText, AuthorText})
      if (mask) mask->gameObject()->rectTransform()->sizeDelta.x -= room;
  }
  InitMask(SongTextDemo, _songInfo->SongName);
  InitMask(AuthorTextDemo, _songInfo->Author);
  InitMask(SongText, _songInfo->SongName);
  InitMask(AuthorText, _songInfo->Author);
  if (CoinText) CoinText->text = std::to_string(_songInfo->CoinUnlock);
}

void HomeSongInfo::InitImage() {
  const bool unlocked = IsUnlocked();
  SetActive(NoneDemoPlayButton, unlocked);
  SetActive(DemoPlayButton, !unlocked);
  if (MovingLine) MovingLine->gameObject()->SetActive(false);
  SetActive(PauseIcon, false);
  SetActive(PlayIcon, true);
  ShowDownload(false, 0);
  if (DeleteButton) DeleteButton->gameObject()->SetActive(_songInfo->IsImported);
}

void HomeSongInfo::InitEventButton() {
  OnClick(PreviewButton, this, &HomeSongInfo::OnPreviewButtonClick);
  OnClick(PlayButton, this, &HomeSongInfo::OnPlayButtonClick);
  OnClick(SelectButton, this, &HomeSongInfo::OnSelectSongButtonClick);
  OnClick(BuySongAdsButton, this, &HomeSongInfo::OnBuyFullSongWithAds);
  OnClick(BuySongCoinButton, this, &HomeSongInfo::OnBuyFullSongWithCoin);
  OnClick(DeleteButton, this, &HomeSongInfo::OnDeleteButtonClick);
}

void HomeSongInfo::OnDeleteButtonClick() {
  if (!_songInfo || !_songInfo->IsImported || !CanClick()) return;
  UIHome* home = gameObject()->GetComponentInParent<UIHome>();
  if (home && home->HomeOwnSongs) home->HomeOwnSongs->AskDelete(_songInfo);
}

void HomeSongInfo::InitKivEvent() {
  const std::string& id = _songInfo->AssetID;
  KivEventManager::StartListening(std::string(KivEventID::Song_UnlockSong) + id, this,
                                  &HomeSongInfo::OnSetUnlockFullSong);
  KivEventManager::StartListening(std::string(KivEventID::Audio_PreviewSongStart) + id, this,
                                  &HomeSongInfo::OnPreviewSongStart);
  // The stop event carries no song id, so each listening row returns to its play icon, not just
  // the one that was playing.
  KivEventManager::StartListening(KivEventID::Audio_PreviewSongStop, this, &HomeSongInfo::OnPreviewSongStop);
}

bool HomeSongInfo::IsUnlocked() const { return _songInfo && _songInfo->UnlockedSong && _songInfo->UnlockedSong->GetValue(); }

// Equality, not containment: an id that merely contains this row's id ("abc10" and "abc1") is
// another song.
bool HomeSongInfo::IsSameSong() const {
  return SongController::PlayingSongID && SongController::PlayingSongID->GetValue() == _songInfo->AssetID;
}

void HomeSongInfo::SetSelected(bool selected) {
  const bool unlocked = IsUnlocked();
  // The two objects are exact opposites: DemoObject shows for a selected, locked row,
  // NoneDemoObject in the other three cases.
  SetActive(DemoObject, selected && !unlocked);
  SetActive(NoneDemoObject, !selected || unlocked);
  if (SelectButton) SelectButton->gameObject()->SetActive(!selected);
  SetActive(SelectedBack, selected);
  SetActive(NoneSelectedBack, !selected);
  SelectedInScroller = selected;
}

void HomeSongInfo::SetDiscStatus(bool playSong) {
  if (MovingLine) {
    if (playSong) {
      MovingLine->gameObject()->SetActive(true);
      MovingLine->PlayForward();
    } else {
      MovingLine->Stop(false);
      // Taken after the stop, the line's current value becomes its start, so the next PlayForward
      // goes on from there.
      MovingLine->SetStartToCurrentValue();
      MovingLine->gameObject()->SetActive(false);
    }
  }
  SetActive(PlayIcon, !playSong);
  SetActive(PauseIcon, playSong);
}

void HomeSongInfo::OnPreviewSongStart(const Payload&) { SetDiscStatus(true); }
void HomeSongInfo::OnPreviewSongStop(const Payload&) { SetDiscStatus(false); }

void HomeSongInfo::CancelPendingMusic() {
  AudioBGMController::StopAllAction();
  // Delayed previews are routines of the music controller, so this also drops one that another row
  // asked for.
  if (AudioBGMController* bgm = AudioBGMController::Instance()) bgm->StopAllRoutines();
}

void HomeSongInfo::StartPreviewAfterDelay() {
  AudioBGMController* bgm = AudioBGMController::Instance();
  if (!bgm) return;
  // The routine belongs to the music controller and can outlast this row when the list is rebuilt,
  // hence the test before use.
  engine::Ref<HomeSongInfo> self(this);
  bgm->StartRoutine(KivFuncGO::DelayRoutine(
      [self] {
        if (self) self->PlayPreviewThisSong();
      },
      DelayAudioStop));
}

// The home screen's click gate: a fast double tap on a row's button acts once.
bool HomeSongInfo::CanClick() {
  // The screen is looked up once and kept; a row with no UIHome above it accepts each click.
  if (!_home) _home = gameObject()->GetComponentInParent<UIHome>();
  return !_home || _home->CanClick();
}

void HomeSongInfo::OnPreviewButtonClick() {
  if (!CanClick()) return;
  AudioUXController::PlaySound(AudioUXController::Click);
  const auto& playing = SongController::PlayingSong;
  if (AudioBGMController::IsPlayingBGMSong("")) {
    AudioBGMController::StopBGMSong();
    if (IsSameSong()) return;  // the tap paused this song's preview
    if (playing) playing->RemoveTotalAction();
    _songInfo->RemoveTotalAction();
  } else {
    CancelPendingMusic();
    // A load still running for the selected song would start music from its finish handler; with
    // its handlers removed it ends without doing so.
    if (playing && Busy(*playing)) playing->RemoveTotalAction();
  }
  StartPreviewAfterDelay();
}

void HomeSongInfo::OnSelect(engine::GameObject& selected) {
  if (SelectButton && &selected == SelectButton->gameObject()) SelectButton->onClick.Invoke();
}

void HomeSongInfo::OnSelectSongButtonClick() {
  const auto& playing = SongController::PlayingSong;
  if (AudioBGMController::IsPlayingBGMSong("")) {
    // Unlike the preview button, selecting the song that already plays leaves it playing.
    if (IsSameSong()) return;
    AudioBGMController::StopBGMSong();
    if (playing && Busy(*playing)) playing->RemoveTotalAction();
  } else {
    if (playing && Busy(*playing)) playing->RemoveTotalAction();
    CancelPendingMusic();
  }
  StartPreviewAfterDelay();
}

// The handlers sit on the song, so they still settle the selection and the music if the row is
// gone; only the progress display needs the row.
void HomeSongInfo::AddLoadHandlers() {
  engine::Ref<HomeSongInfo> self(this);
  _songInfo->OnTotalStart += [self] {
    KivEventManager::EmitEvent(KivEventID::Audio_PreviewSongLoading);
    if (self) self->ShowDownload(true, 0);
  };
  _songInfo->OnTotalProcess += [self](float p) {
    KivEventManager::EmitEvent(KivEventID::Audio_PreviewSongLoading, Payload(p));
    if (self) self->ShowDownload(true, p);
  };
  _songInfo->OnTotalFinish += [self](bool success) {
    if (self) self->ShowDownload(false, 1);
    // The selection is settled before the music starts: a success records this song as the one to
    // return to, a failure goes back to the one recorded before.
    if (success)
      SongController::SetPreviousSong();
    else
      SongController::BackPreviousSong();
    AudioBGMController::PlayBGMSong();
    GamePreferences::SetMap();
  };
}

void HomeSongInfo::PlayPreviewThisSong() {
  SongController::SetPlayingSong(_songInfo->AssetID);
  if (_songInfo->IsDemoAvailable() && _songInfo->IsDemoPlayable()) {
    SongController::SetPreviousSong();
    AudioBGMController::PlayBGMSong();
    GamePreferences::SetMap();
    return;
  }
  // A load already under way is joined, not restarted: its finish will start the music.
  if (Busy(*_songInfo)) {
    AddLoadHandlers();
    return;
  }
  _songInfo->CancelDownloader();
  _songInfo->CancelLoader();
  // Old handlers go before the new ones are added, or one finish would run several sets; LoadDemo
  // comes last so that no progress is missed.
  _songInfo->RemoveTotalAction();
  AddLoadHandlers();
  _songInfo->LoadDemo();
}

void HomeSongInfo::OnPlayButtonClick() {
  if (!CanClick()) return;
  AudioUXController::PlaySound(AudioUXController::Click);
  // A preview still waiting would select its own row's song when it fires: select A, press play on
  // B at once, and A would replace B.
  CancelPendingMusic();
  if (!IsSameSong()) SongController::SetPlayingSong(_songInfo->AssetID);
  // Clears the tile index, score and time of an earlier run, so this one starts from the beginning
  // instead of resuming.
  GameplayStatus::Reset();
  KivBaseUIController::PushScreen<UILoading>();
}

void HomeSongInfo::OnBuyFullSongWithCoin() {
  // Never charge twice for a song already bought.
  if (IsUnlocked() || !CanClick()) return;
  // The unlock flag is set only after the coins are spent; a refusal leaves the row locked.
  if (!GamePreferences::TrySpendCoins(_songInfo->CoinUnlock)) return;  // it announced the refusal
  _songInfo->UnlockedSong->SetValue(true);
  AudioUXController::PlaySound(AudioUXController::Unlock);
}

void HomeSongInfo::OnBuyFullSongWithAds() {
  if (IsUnlocked() || !CanClick()) return;
  engine::Log::Info("Reward buy song with ads");
  // The callback holds the song, not the row, so a reward granted after the list was rebuilt still
  // unlocks it.
  std::shared_ptr<SongInfo> song = _songInfo;
  AdsBridge* ads = AdsBridge::instance.Get();
  if (!ads) return;
  // Only a granted reward unlocks: an ad that fails or is closed early leaves the row locked.
  ads->ShowRewardAds([song] {
    song->UnlockedSong->SetValue(true);
    AudioUXController::PlaySound(AudioUXController::Unlock);
    if (PellarBridge* bridge = PellarBridge::instance.Get()) bridge->LogEvent("reward_buy_song_home");
  });
}

// The purchase handlers only set the flag; the row changes its look here. Whether it is selected
// does not matter, since an unlocked row shows NoneDemoObject either way.
void HomeSongInfo::OnSetUnlockFullSong(const Payload&) {
  SetActive(DemoObject, false);
  SetActive(DemoPlayButton, false);
  SetActive(NoneDemoObject, true);
  SetActive(NoneDemoPlayButton, true);
}

void HomeSongInfo::ShowDownload(bool visible, float progress) {
  SetActive(DownloadObject, visible);
  if (!visible) return;
  // Keeps the bar and the label within 0 to 100%: a progress of 0.456 reads 46%, and 1.2 reads
  // 100%.
  const float p = std::clamp(progress, 0.0f, 1.0f);
  if (DownloadBar) DownloadBar->SetFillAmount(p);
  if (DownloadText) DownloadText->text = "DOWNLOADING " + std::to_string(static_cast<int>(std::lround(p * 100))) + "%";
}

}  // namespace game
