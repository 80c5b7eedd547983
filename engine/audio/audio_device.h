#pragma once
// AudioDevice: the contract of an output backend (SDL, null). A backend pulls mixed audio and
// says how much of it has not been heard yet; the heard-position clock does the rest.
//
// What a backend does, on whatever thread it likes:
//   mixer.Render(buffer, frames);                      // interleaved float stereo, 48 kHz
//                                                      // (mixer.Advance(frames) if it listens not)
//   mixer.ReportPlayback(framesStillHeld, Now());      // rendered but not yet heard, and when
// framesStillHeld counts everything given to the device that the listener has not heard: for a
// callback device, the buffer just filled plus any queue behind the hardware. Now() is the time
// base of those timestamps (a steady clock in seconds; the null device uses the world's clock).
#include <string_view>

namespace engine {

class AudioMixer;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual std::string_view name() const = 0;
  // Why the last Start failed, when the device knows; empty otherwise.
  virtual std::string_view error() const { return {}; }
  // Starts pulling from mixer; false when the device cannot run (the caller falls back to null).
  virtual bool Start(AudioMixer& mixer) = 0;
  // After it returns the device no longer touches the mixer.
  virtual void Stop() = 0;
  // Main thread, once per frame at the input step, before the clock is sampled.
  virtual void Pump() {}
  virtual double Now() const = 0;
  // True when the reports are exact in Now()'s time base, so there is no rate to measure.
  virtual bool isExact() const { return false; }
  // False for an output nobody hears: the mixer then advances its voices without mixing.
  virtual bool listens() const { return true; }
};

}  // namespace engine
