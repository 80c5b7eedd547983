/*
 * Turns tap times into an audio offset in two stages: AddTap matches each tap to a click and
 * stores its signed distance in milliseconds, and Evaluate reduces the stored distances to one
 * offset or a reason for refusing. Evaluate changes nothing, so it can be asked repeatedly while
 * taps still arrive.
 */
#include "framework/audio/tap_calibration.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

namespace {

// Takes a copy because nth_element reorders it. For an even count the lower middle is the largest
// value before mid: 1, 3, 5, 7 gives (5 + 3) / 2 = 4.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  const size_t mid = v.size() / 2;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(mid), v.end());
  const double upper = v[mid];
  if (v.size() % 2) return upper;
  return (upper + *std::max_element(v.begin(), v.begin() + static_cast<long>(mid))) / 2;
}

std::string Format(const char* pattern, double a, double b = 0) {
  char text[160];
  std::snprintf(text, sizeof text, pattern, a, b);
  return text;
}

}  // namespace

TapCalibration::TapCalibration(double firstClick, double interval, int count)
    : _first(firstClick), _interval(interval), _tapped(static_cast<size_t>(std::max(count, 0)), false) {}

bool TapCalibration::AddTap(double t) {
  if (_interval <= 0 || _tapped.empty() || !std::isfinite(t)) return false;
  // With the first click at 1.0 and an interval of 0.75, a tap at 2.56 gives 2.08, so click 2 at
  // 2.5 and a distance of +60 ms.
  const double k = std::round((t - _first) / _interval);
  // Compared as a double, because a far-off time could exceed the range of int in the casts below.
  if (k < 0 || k >= static_cast<double>(_tapped.size())) return false;
  const double d = t - ClickTime(static_cast<int>(k));
  if (std::abs(d) >= _interval / 2) return false;
  auto tapped = _tapped.begin() + static_cast<long>(k);
  if (*tapped) return false;
  *tapped = true;
  _offsets.push_back(d * 1000);
  return true;
}

TapCalibration::Result TapCalibration::Evaluate(double currentOffsetMs, double limitMs) const {
  Result r;
  r.taps = taps();
  if (r.taps < kMinTaps) {
    r.reason = Format("Only %.0f taps counted: tap along with at least %.0f clicks.", r.taps, kMinTaps);
    return r;
  }
  const double first = Median(_offsets);
  std::vector<double> deviations, kept;
  for (double d : _offsets) {
    deviations.push_back(std::abs(d - first));
    if (std::abs(d - first) <= kOutlierMs) kept.push_back(d);
  }
  // Slips count here too, but a median hardly feels a few of them. A median deviation of 27 ms
  // gives 40.03, just over the limit.
  r.spreadMs = 1.4826 * Median(deviations);
  r.kept = static_cast<int>(kept.size());
  // The minimum holds again after slips are dropped: eight taps with one slip leave seven, which
  // is refused.
  if (r.spreadMs > kMaxSpreadMs || r.kept < kMinTaps) {
    r.reason = Format("Taps too uneven (spread %.0f ms, at most %.0f): nothing changed. Tap steadily and try again.",
                      r.spreadMs, kMaxSpreadMs);
    return r;
  }
  r.medianMs = Median(kept);
  r.offsetMs = currentOffsetMs + r.medianMs;
  // Written as a negated comparison so that a NaN is refused as well.
  if (!(std::abs(r.offsetMs) <= limitMs)) {
    r.reason = Format("That is an offset of %.0f ms, beyond %.0f ms either way: nothing changed.", r.offsetMs, limitMs);
    return r;
  }
  r.accepted = true;
  return r;
}

}  // namespace game
