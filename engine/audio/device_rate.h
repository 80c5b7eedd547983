#pragma once
// DeviceRate: how fast an output device consumes audio, measured against the steady clock: the
// slope of a least-squares line through its latest position reports. Callback devices that sleep
// whole milliseconds (SDL's dummy and disk drivers) run ~5 % fast; a real one drifts by a few
// hundred ppm. Following the steady clock at rate 1 would leave a steady lag behind either.
#include <array>
#include <cstddef>

namespace engine {

class DeviceRate {
 public:
  // About 1.3 s of 512-frame callbacks: long enough to average callback jitter out of the slope.
  static constexpr size_t kReports = 128;
  // Before the reports span this much time the slope says more about jitter than about the rate.
  static constexpr double kMinSpanSeconds = 0.25;
  // A slope further from 1 than this is not a device's rate but a discontinuity.
  static constexpr double kMaxDeviation = 0.2;
  // A report this far from the line starts a new line (a seek, a restart, a stall).
  static constexpr double kBreakSeconds = 0.05;

  // A report: the device had played `position` seconds at steady time `at`. Repeats are ignored.
  void Add(double position, double at);
  void Reset() { _count = 0; }
  // The consumption rate (1 until the reports span kMinSpanSeconds).
  double rate() const { return _rate; }

 private:
  struct Point {
    double position, at;
  };
  void Fit();

  std::array<Point, kReports> _points{};
  size_t _next = 0, _count = 0;
  double _rate = 1;
  double _intercept = 0;  // position at `at` = 0 of the last line (relative to _origin)
  double _origin = 0;
  bool _fitted = false;
};

}  // namespace engine
