#include "engine/audio/heard_clock.h"

#include <algorithm>
#include <cmath>

namespace engine {

double HeardClock::Sample(const Report& report, double now) {
  if (!_exact) _rate.Add(report.position, report.at);
  const double rate = this->rate();
  // The device position as of now: it kept playing since the report, but not past what it holds.
  const double target = std::min(report.position + rate * std::max(0.0, now - report.at), report.limit);
  if (!_started) {
    _started = true;
    _lastNow = now;
    _current = _output = target;
    return _output;
  }
  const double elapsed = std::max(0.0, now - _lastNow);
  _lastNow = now;
  // Nothing beyond what the device was given can have been heard: a device that stalls (a driver
  // woken late on a busy machine) stops the clock there instead of letting it run ahead.
  _current = std::min(_current + elapsed * rate, report.limit);
  const double error = target - _current;
  _lastError = error;
  if (std::abs(error) > kSnapSeconds)
    _current = target;
  else
    _current += error * (1.0 - std::exp2(-elapsed / kDecayHalfLife));
  _output = std::max(_output, _current);
  return _output;
}

}  // namespace engine
