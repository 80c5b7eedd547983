/*
 * Runs the menu music as a self-restarting cycle on one audio source. Starting a song sets the
 * clip, then starts a fade-in and a restart timer whose completion calls the stored action again;
 * stopping swaps that action for a no-op and fades the source out. The state is static and shared,
 * while the live controller supplies the timings and owns the restart timer's link.
 */
#include "flow/audio_bgm_controller.h"

#include <algorithm>

#include "framework/core/event_id.h"
#include "framework/tween/value_tween_action.h"
#include "songs/song_controller.h"
#include "songs/song_info.h"

namespace game {

namespace {
// A song without a clip reports -1 s; the restart timer must still wait, or it would fire every frame.
constexpr float kMinimumRestartSeconds = 0.1f;
}  // namespace

void AudioBGMController::LoadInAwake() {
  // Unconfigured, it still needs its one music source.
  if (Audios.empty()) Audios.push_back({.Name = "Music", .Clip = nullptr, .Volume = 1.0f, .Pitch = 1.0f});
  KivBaseAudioController::LoadInAwake();
  BgSoundValue = std::make_unique<KivBoolPref>("Audio_BGSoundValue", true);
  BgSoundValue->SetupEventDispatcher(std::string(KivEventID::Audio_BGSound));
  _live = this;
  BgKivAudioComponent = AudioControls.empty() ? nullptr : AudioControls.front();
  // The switch serves as the volume: off is 0, on is 1.
  if (BgKivAudioComponent) BgKivAudioComponent->SetVolume(BgSoundValue->GetValue());
  KivEventManager::StartListening(KivEventID::Audio_BGSound, this, &AudioBGMController::OnBGSoundValueChange);
}

void AudioBGMController::OnDestroy() {
  // A controller that is not the live one must leave the shared state alone, since the live one
  // still uses it.
  if (_live.Get() != this) return;
  StopAllAction();
  tweenFadeVolume.Kill();
  BgKivAudioComponent = nullptr;
  currentSongInfo.reset();
}

void AudioBGMController::PlayBGMSong() {
  KivEventManager::EmitEvent(KivEventID::Audio_PreviewSongStop);
  currentSongInfo = SongController::PlayingSong;
  // The clip is set even with the switch off; only the cycle below depends on the switch.
  if (BgKivAudioComponent) BgKivAudioComponent->SetClip(currentSongInfo ? currentSongInfo->ClipDemo : nullptr);
  if (BgSoundValue && BgSoundValue->GetValue()) {
    // Must precede the assignment, because it replaces actionPlaySong with a no-op.
    StopAllAction();
    actionPlaySong = PlayCycle;
    actionPlaySong();
  }
  if (!currentSongInfo) return;
  KivEventManager::EmitEvent(std::string(KivEventID::Audio_PreviewSongStart) + currentSongInfo->AssetID);
  KivEventManager::EmitEvent(KivEventID::Audio_PreviewSongStart, Payload(currentSongInfo->SongName));
}

void AudioBGMController::PlayCycle() {
  KivAudioComponent* source = BgKivAudioComponent;
  AudioBGMController* self = _live.Get();
  if (!source || !self) return;
  source->SetVolume(0.0f);
  tweenFadeVolume = KivValueTweenAction::AddValueTweenAction(
                        0, 1, self->TimeFadeVolume, [source] { source->Play(); },
                        [source](float v) { source->SetVolume(v); })
                        .SetLink(source);
  // The timer starts together with the fade-in, so it spans clip and pause: a 30 s clip with a 2 s
  // delay restarts after 32 s. A clip length of -1 with a 0.5 s delay gives -0.5, raised to 0.1.
  const float restart = std::max(source->ClipDuration() + self->DelayPlayTime, kMinimumRestartSeconds);
  tweenReplaySong = KivValueTweenAction::AddValueTweenAction(0, 1, restart, {}, {}, [] {
                      // Read at completion: StopAllAction may have replaced it with a no-op.
                      if (actionPlaySong) actionPlaySong();
                    }).SetLink(self);
}

void AudioBGMController::StopAllAction() {
  tweenFadeVolume.Kill(false);
  tweenReplaySong.Kill(false);
  actionPlaySong = [] {};
}

void AudioBGMController::StopBGMSong() { StopBGMSong(false); }

void AudioBGMController::StopBGMSong(bool bgValueChanged) {
  if (bgValueChanged || (BgSoundValue && BgSoundValue->GetValue())) {
    // Clears the pending fade-in and restart first; called after FadeOutAndStop, it would kill the
    // new fade-out.
    StopAllAction();
    FadeOutAndStop();
  }
  KivEventManager::EmitEvent(KivEventID::Audio_PreviewSongStop);
}

void AudioBGMController::FadeOutAndStop() {
  KivAudioComponent* source = BgKivAudioComponent;
  AudioBGMController* self = _live.Get();
  if (!source || !self) return;
  tweenFadeVolume = KivValueTweenAction::AddValueTweenAction(
                        1, 0, self->TimeFadeVolume, {}, [source](float v) { source->SetVolume(v); },
                        [source] { source->Stop(); })
                        .SetLink(source);
}

bool AudioBGMController::IsPlayingBGMSong(std::string_view songName) {
  if (!BgKivAudioComponent || !BgKivAudioComponent->AudioSource) return false;
  // Between two rounds of the cycle the source is silent, so the answer is false during the pause
  // although a restart is pending.
  if (!BgKivAudioComponent->AudioSource->isPlaying()) return false;
  return songName.empty() || (currentSongInfo && currentSongInfo->SongName == songName);
}

// The switch must already hold the new value when this arrives, as PlayBGMSong reads it again
// before starting the cycle.
void AudioBGMController::OnBGSoundValueChange(const Payload& payload) {
  if (PayloadAs<bool>(payload, false))
    PlayBGMSong();
  else
    StopBGMSong(true);
}

}  // namespace game
