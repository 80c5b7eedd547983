/*
 * Copies an Audio description into the component and onto an audio source on the same object, then
 * forwards playback calls to that source. Initialize must come first: until it has set
 * AudioSource, the other methods do nothing and ClipDuration returns -1. AudioVolume stays at the
 * configured value while the source's volume changes, so it serves both as the ceiling for fades
 * and as the level restored after muting.
 */
#include "framework/audio/audio_component.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "framework/util/func_go.h"

namespace game {

void KivAudioComponent::Initialize(const Audio& audioBase) {
  AudioName = audioBase.Name;
  AudioVolume = audioBase.Volume;
  AudioPitch = audioBase.Pitch;
  AudioLoop = audioBase.Loop;
  AudioPlayOnAwake = audioBase.PlayOnAwake;
  AudioSource = KivFuncGO::GetOrAddComponent<engine::AudioSource>(gameObject());
  AudioSource->SetClip(audioBase.Clip);
  AudioSource->SetVolume(audioBase.Volume);
  AudioSource->SetPitch(audioBase.Pitch);
  AudioSource->SetLoop(audioBase.Loop);
  AudioSource->playOnAwake = audioBase.PlayOnAwake;
  // The source is already awake by now, so play-on-creation has to be applied by hand.
  if (audioBase.PlayOnAwake && audioBase.Clip) AudioSource->Play();
}

void KivAudioComponent::SetClip(std::shared_ptr<const engine::AudioClip> clip) {
  if (AudioSource) AudioSource->SetClip(std::move(clip));
}

// A sound already playing is left to run on; use Play(true) to restart it.
void KivAudioComponent::Play() {
  if (AudioSource && !AudioSource->isPlaying()) AudioSource->Play();
}

void KivAudioComponent::Play(bool stopIfPlaying) {
  if (!AudioSource) return;
  if (!stopIfPlaying) {
    Play();
    return;
  }
  if (AudioSource->isPlaying()) AudioSource->Stop();
  AudioSource->Play();
}

void KivAudioComponent::Stop() {
  if (AudioSource && AudioSource->isPlaying()) AudioSource->Stop();
}

// Muting is not remembered: a later SetVolume(float) makes the source audible again.
void KivAudioComponent::SetVolume(bool volumeValue) {
  if (AudioSource) AudioSource->SetVolume(volumeValue ? AudioVolume : 0.0f);
}

void KivAudioComponent::SetVolume(float volumeValue) {
  // With a configured volume of 0.5, a request for 0.8 gives 0.5 and one for 0.2 gives 0.2.
  if (AudioSource) AudioSource->SetVolume(std::min(volumeValue, AudioVolume));
}

float KivAudioComponent::ClipDuration() const {
  if (!AudioSource || !AudioSource->clip()) return -1;
  return AudioSource->clip()->length();
}

}  // namespace game
