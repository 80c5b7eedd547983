#pragma once
// HeardClock: the smooth, monotonic position of what the listener hears, from the coarse reports
// an output device gives once per buffer. It follows a steady clock between reports, at the rate
// the device is measured to consume audio, but never past what the device holds; it decays its
// error toward the device's position, snaps when the error is large, and never runs backwards.
#include "engine/audio/device_rate.h"

namespace engine {

class HeardClock {
 public:
  // Two frames at 60 fps, the error beyond which following the steady clock is no longer worth it
  // (osu-framework's InterpolatingFramedClock allows the same).
  static constexpr double kSnapSeconds = 2.0 / 60.0;
  // Half-life of the remaining error. Callback jitter is ~1 ms; at this half-life such an error
  // bends the clock's rate by ~3.5 % for a frame or two, which no one sees or hears. A busy
  // machine wakes a driver late, and the lateness stays in its later reports; a longer half-life
  // would trail them (at 50 ms the error measured against the reports was half as large again).
  static constexpr double kDecayHalfLife = 0.02;

  // What the device last said: at time `at` the listener was hearing `position` (seconds of
  // output), and nothing beyond `limit` (the end of what had been rendered) can be heard yet.
  struct Report {
    double position = 0;
    double at = 0;
    double limit = 0;
  };

  // Advances to `now` (same time base as Report::at) and returns the heard position.
  double Sample(const Report& report, double now);
  // For a device whose reports are exact in its own time base (the null device): rate 1, always.
  void SetExactDevice(bool exact) { _exact = exact; }
  // Forgets the measured rate (a new device, a new time base).
  void ResetRate() { _rate.Reset(); }
  double rate() const { return _exact ? 1.0 : _rate.rate(); }
  double position() const { return _output; }
  // How far the clock was from the device's position at the last Sample, before it corrected
  // itself (positive: the device was ahead).
  double lastErrorSeconds() const { return _lastError; }

 private:
  bool _started = false;
  double _lastNow = 0;
  double _current = 0;  // follows the steady clock, pulled toward the device
  double _output = 0;   // what callers see: _current, held while it would run backwards
  double _lastError = 0;
  bool _exact = false;
  DeviceRate _rate;
};

}  // namespace engine
