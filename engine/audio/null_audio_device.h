#pragma once
// NullAudioDevice: an output that hears everything at once, in step with the world's real clock:
// each frame consumes exactly the frames of the real time that passed, so music time is
// deterministic in headless runs and tests. Nobody listens, so nothing is mixed.
#include <cstdint>

#include "engine/audio/audio_device.h"
#include "engine/core/time.h"

namespace engine {

class NullAudioDevice final : public AudioDevice {
 public:
  explicit NullAudioDevice(const FrameClock& clock) : _clock(clock) {}
  std::string_view name() const override { return "null"; }
  bool Start(AudioMixer& mixer) override;
  void Stop() override { _mixer = nullptr; }
  void Pump() override;
  double Now() const override { return _clock.realtime; }
  bool isExact() const override { return true; }
  bool listens() const override { return false; }
  int64_t consumedFrames() const { return _consumed; }

 private:
  static constexpr int kBlockFrames = 1024;
  const FrameClock& _clock;
  AudioMixer* _mixer = nullptr;
  double _startTime = 0;
  int64_t _consumed = 0;
};

}  // namespace engine
