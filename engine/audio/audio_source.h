#pragma once
// AudioSource: plays one clip through the world's mixer. Its time is the heard position: what the
// listener hears now, not what was last handed to the device, so the music clock can follow it.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Behaviour {
 public:
  ~AudioSource() override;

  // Starts playing when the source becomes active and enabled.
  bool playOnAwake = false;

  const std::shared_ptr<const AudioClip>& clip() const { return _clip; }
  // Stops and rewinds.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  float volume() const { return _volume; }
  void SetVolume(float volume);  // clamped to 0..1
  float pitch() const { return _pitch; }
  void SetPitch(float pitch);
  bool loop() const { return _loop; }
  void SetLoop(bool loop);

  // From the current position (0 after Stop or the end of the clip); restarts if already playing.
  void Play();
  void Pause();
  void UnPause();
  void Stop();
  // Until the end of the clip has been heard.
  bool isPlaying() const;

  // Heard position in seconds (sub-sample resolution). Setting it seeks; clamped to the clip.
  float time() const { return static_cast<float>(timeAsDouble()); }
  double timeAsDouble() const;
  void SetTime(double seconds);
  int timeSamples() const;
  void SetTimeSamples(int frame);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The voice is taken on first use, so an inactive source can be set up before it wakes.
  AudioMixer::VoiceId Voice() const;
  AudioMixer* Mixer() const;

  std::shared_ptr<const AudioClip> _clip;
  float _volume = 1;
  float _pitch = 1;
  bool _loop = false;
  mutable AudioMixer* _mixer = nullptr;
  mutable AudioMixer::VoiceId _voice = -1;
  mutable bool _voiceFailed = false;
};

}  // namespace engine
