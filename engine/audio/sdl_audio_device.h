#pragma once
// SdlAudioDevice: real output through an SDL2 audio device, float stereo at 48 kHz in 512-frame
// buffers, filled from the mixer on SDL's audio thread.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/audio/audio_device.h"

namespace engine {

class SdlAudioDevice final : public AudioDevice {
 public:
  static constexpr int kBufferFrames = 512;
  // Seconds on a steady time base. The default is the process's steady clock; a test can put the
  // listener's own time here (a capture driver that runs faster than real time).
  using TimeSource = std::function<double()>;

  SdlAudioDevice();
  explicit SdlAudioDevice(TimeSource now);
  ~SdlAudioDevice() override;

  std::string_view name() const override { return "SDL"; }
  std::string_view error() const override { return _error; }
  bool Start(AudioMixer& mixer) override;
  void Stop() override;
  double Now() const override { return _now(); }

  // SDL's id of the open device (0 when closed), for SDL_LockAudioDevice and the like.
  uint32_t deviceId() const { return _device; }
  // The SDL driver in use ("pulseaudio", "disk", ...), empty when closed.
  const std::string& driver() const { return _driver; }

 private:
  static void Callback(void* self, uint8_t* stream, int bytes);

  TimeSource _now;
  AudioMixer* _mixer = nullptr;
  uint32_t _device = 0;
  bool _subsystem = false;
  std::string _driver;
  std::string _error;
};

}  // namespace engine
