/*
 * Keeps the song clock, AudioTime, in step with the audio source and shapes its volume. A negative
 * AudioTime is a silent lead-in: a tween brings it up to 0, then playback starts and the per-frame
 * update takes over the clock. StartAudioTime marks that handover, so the two do not write the
 * clock together.
 */
#include "gameplay/audio_controller.h"

#include <algorithm>
#include <limits>

#include "engine/core/time.h"
#include "framework/tween/value_tween_action.h"
#include "gameplay/action_controller.h"
#include "gameplay/gameplay_controller.h"

namespace game {

void AudioController::Initialize(std::shared_ptr<const engine::AudioClip> songClip) {
  // Without a clip the run plays on a silent clock that never reaches an end.
  Duration = songClip ? songClip->length() : std::numeric_limits<float>::infinity();
  if (AudioSource) {
    AudioSource->SetClip(std::move(songClip));
    Volume = AudioSource->volume();
  }
  AudioState = game::AudioState::Paused;
  IsInitialized = true;
  StartAudioTime = false;
}

void AudioController::SetTime(float value) {
  // The source cannot stand before its start, but AudioTime keeps a negative value: -2 puts the
  // source at 0 and leaves two seconds of lead-in for StartPlay.
  if (AudioSource) AudioSource->SetTime(std::clamp(value, 0.0f, Duration));
  AudioTime = std::min(value, Duration);
}

void AudioController::SetVolume(float value) {
  if (AudioSource) AudioSource->SetVolume(value);
  Volume = value;
}

void AudioController::SetVolume(const GameMusicData::SongRange& songRange) {
  // Silent until the first ramp begins.
  SetVolume(0.0f);
  GameplayController* c = Controller();
  if (!c || !c->TweenActionController) return;
  const float scale = songRange.scaleVolume;
  auto apply = [this, scale](float v) { SetVolume(scale * v); };
  // The fade-in ends at the range's timestamp and the fade-out starts at its end. With timestamp
  // 10, startBeginLength 2, length 30 and endStopLength 3, the volume rises from 8 to 10, holds at
  // scale, and falls from 40 to 43.
  c->TweenActionController->AddTimeTweenAction(songRange.timestamp - songRange.startBeginLength,
                                               songRange.startBeginLength, 0, 1, apply);
  c->TweenActionController->AddTimeTweenAction(songRange.timestamp + songRange.length, songRange.endStopLength, 1, 0,
                                               apply);
}

void AudioController::StartPlayer() {
  if (AudioSource) AudioSource->Play();
  StartAudioTime = true;
}

void AudioController::StartPlay() {
  // Drops an earlier lead-in, whose completion would otherwise start the player a second time.
  _delayAction.Kill();
  if (AudioTime < 0) {
    const float leadIn = -AudioTime;
    _delayAction = KivValueTweenAction::AddValueTweenAction(
                       AudioTime, 0, leadIn, {}, [this](float v) { AudioTime = v; },
                       [this] { StartPlayer(); })
                       .SetLink(this);
  } else {
    StartPlayer();
  }
  AudioState = game::AudioState::Playing;
}

void AudioController::StopPlay() {
  // A lead-in left running would start the player after the stop.
  _delayAction.Kill();
  _heldPlaying = false;
  if (AudioSource) AudioSource->Pause();
  StartAudioTime = false;
  AudioState = game::AudioState::Paused;
}

void AudioController::PausePlay() {
  // Only a source that is really playing is held, so a later resume cannot start one that was
  // stopped or is still in its lead-in.
  if (!AudioSource || !StartAudioTime || !AudioSource->isPlaying()) return;
  AudioSource->Pause();
  _heldPlaying = true;
}

void AudioController::ResumePlay() {
  if (_heldPlaying && AudioSource) AudioSource->UnPause();
  _heldPlaying = false;
}

void AudioController::BatchedUpdate() {
  if (!StartAudioTime) return;
  // Reading the source's own position avoids drift from summed frame times, which serve when no
  // source is playing.
  if (AudioSource && AudioSource->isPlaying())
    AudioTime = AudioSource->time();
  else
    AudioTime += engine::Time::deltaTime();
}

}  // namespace game
