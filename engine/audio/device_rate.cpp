/*
 * Estimates a device's playback rate from a ring of its latest position reports. Add drops the
 * history when a report breaks the line, stores the point and calls Fit, which replaces the rate
 * only when the reports span enough time and the slope is plausible.
 */
#include "engine/audio/device_rate.h"

#include <cmath>

namespace engine {

void DeviceRate::Add(double position, double at) {
  if (_count > 0) {
    const Point& last = _points[(_next + kReports - 1) % kReports];
    if (at == last.at && position == last.position) return;
    const bool backwards = at < last.at || position < last.position;
    const bool offLine = _fitted && std::abs(position - (_intercept + _rate * (at - _origin))) > kBreakSeconds;
    if (backwards || offLine || at - last.at > kBreakSeconds * 10) Reset();
  }
  // Reset clears only the count, so the old rate stays readable until the next report arrives
  // here.
  if (_count == 0) {
    _rate = 1;
    _fitted = false;
  }
  _points[_next] = {position, at};
  _next = (_next + 1) % kReports;
  if (_count < kReports) ++_count;
  Fit();
}

void DeviceRate::Fit() {
  // With _next 5 and _count 5 the oldest is slot 0; once all 128 are filled it is slot 5, the next
  // to be overwritten.
  const Point& oldest = _points[(_next + kReports - _count) % kReports];
  const Point& newest = _points[(_next + kReports - 1) % kReports];
  if (newest.at - oldest.at < kMinSpanSeconds) return;
  // Relative to the oldest point, so the sums keep their precision.
  double st = 0, sp = 0, stt = 0, stp = 0;
  for (size_t i = 0; i < _count; ++i) {
    const Point& p = _points[(_next + kReports - _count + i) % kReports];
    const double t = p.at - oldest.at, q = p.position - oldest.position;
    st += t;
    sp += q;
    stt += t * t;
    stp += t * q;
  }
  const double n = static_cast<double>(_count);
  const double denominator = n * stt - st * st;
  if (denominator <= 0) return;
  const double slope = (n * stp - st * sp) / denominator;
  if (std::abs(slope - 1) > kMaxDeviation) return;
  _rate = slope;
  _origin = oldest.at;
  _intercept = oldest.position + (sp - slope * st) / n;
  _fitted = true;
}

}  // namespace engine
