#pragma once
// Audio describes one sound of the menus or effects; KivAudioComponent plays it through an audio
// source on its own object, never louder than its configured volume.
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

namespace game {

struct Audio {
  std::string Name;
  std::shared_ptr<const engine::AudioClip> Clip;
  float Volume = 0;
  float Pitch = 0;
  bool Loop = false;
  bool PlayOnAwake = false;
};

class KivAudioComponent : public engine::Behaviour {
 public:
  std::string AudioName;
  float AudioVolume = 0;
  float AudioPitch = 0;
  bool AudioLoop = false;
  bool AudioPlayOnAwake = false;
  engine::AudioSource* AudioSource = nullptr;

  void Initialize(const Audio& audioBase);
  void SetClip(std::shared_ptr<const engine::AudioClip> clip);
  void Play();
  // With true, a sound that plays starts again from the beginning; with false, as Play().
  void Play(bool stopIfPlaying);
  void Stop();
  // Sound on (the configured volume) or muted.
  void SetVolume(bool volumeValue);
  // A fade may lower the volume but never raise it above the configured one.
  void SetVolume(float volumeValue);
  // Seconds, or -1 without a clip.
  float ClipDuration() const;
};

}  // namespace game
