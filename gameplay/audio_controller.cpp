#include "gameplay/audio_controller.h"

#include <algorithm>
#include <limits>

#include "engine/core/time.h"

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
  if (AudioSource) AudioSource->SetTime(std::clamp(value, 0.0f, Duration));
  AudioTime = std::min(value, Duration);
}

void AudioController::SetVolume(float value) {
  if (AudioSource) AudioSource->SetVolume(value);
  Volume = value;
}

void AudioController::SetVolume(const GameMusicData::SongRange& songRange) { SetVolume(songRange.scaleVolume); }

void AudioController::StartPlay() {
  StartAudioTime = true;
  AudioState = game::AudioState::Playing;
}

void AudioController::StopPlay() {
  if (AudioSource) AudioSource->Pause();
  StartAudioTime = false;
  AudioState = game::AudioState::Paused;
}

void AudioController::BatchedUpdate() {
  if (StartAudioTime) AudioTime += engine::Time::deltaTime();
}

}  // namespace game
