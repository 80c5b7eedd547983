#pragma once
// AudioSystem: a world's audio: the mixer, the output device and the heard-position clock,
// sampled once per frame at the input step so every reader in a frame sees the same music time.
//
// The user audio offset (setting "audioOffsetMs", default 0) is subtracted from the heard
// position: a positive offset is for outputs that sound later than they report (wireless
// headphones), and makes every source's time lag by that much.
#include <memory>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/heard_clock.h"
#include "engine/core/world.h"

namespace engine {

class AudioSystem final : public WorldService {
 public:
  explicit AudioSystem(World& world);
  ~AudioSystem() override;

  // The current world's audio (created on first use); nullptr without a world.
  static AudioSystem* Current();

  AudioMixer& mixer() { return _mixer; }
  // Replaces the output device. When the new one does not start, the null device takes over and
  // the log says so once.
  void UseDevice(std::unique_ptr<AudioDevice> device);
  AudioDevice& device() { return *_device; }

  // Heard output seconds as of this frame, offset applied.
  double heardTime() const { return _heardTime; }
  // The heard clock's distance from the device's report at this frame's sample, in seconds.
  double lastClockErrorSeconds() const { return _clock.lastErrorSeconds(); }
  double userOffsetMs() const { return _offsetMs; }
  void SetUserOffsetMs(double ms) { _offsetMs = ms; }

 private:
  void Sample();

  World& _world;
  AudioMixer _mixer;
  std::unique_ptr<AudioDevice> _device;
  HeardClock _clock;
  double _offsetMs = 0;
  double _heardTime = 0;
  bool _fallbackLogged = false;
};

}  // namespace engine
