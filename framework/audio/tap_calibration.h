#pragma once
// TapCalibration: the player's audio offset from taps along a steady click track. Each tap counts
// by its distance from the nearest click (the first tap per click, within half an interval); the
// offset is the median distance, after dropping the taps far from the first median. Taps that are
// all over the place give no offset, with the reason.
#include <string>
#include <vector>

namespace game {

class TapCalibration {
 public:
  static constexpr int kMinTaps = 8;
  // Beyond this robust spread (1.4826 x the median absolute deviation, a standard deviation for
  // steady taps) the taps follow no beat well enough to say where the player hears it.
  static constexpr double kMaxSpreadMs = 40;
  // A tap this far from the first median is a slip, not the player's timing.
  static constexpr double kOutlierMs = 60;

  struct Result {
    bool accepted = false;
    double offsetMs = 0;      // the offset to use: the one the taps were made under plus their median
    double medianMs = 0;      // of the kept taps, from their clicks (positive: after the click)
    double spreadMs = 0;      // of all taps
    int taps = 0, kept = 0;
    std::string reason;       // why nothing changes, when not accepted
  };

  // Clicks at firstClick + k x interval for k = 0 .. count - 1, in seconds.
  TapCalibration(double firstClick, double interval, int count);

  // A tap at time t (on the click track's clock). Returns whether it counted.
  bool AddTap(double t);
  int taps() const { return static_cast<int>(_offsets.size()); }
  double ClickTime(int k) const { return _first + _interval * k; }
  int clicks() const { return static_cast<int>(_tapped.size()); }

  // What the taps say, for taps made with currentOffsetMs applied to the clock; an offset beyond
  // limitMs either way is refused.
  Result Evaluate(double currentOffsetMs, double limitMs) const;

 private:
  double _first, _interval;
  std::vector<bool> _tapped;
  std::vector<double> _offsets;  // ms
};

}  // namespace game
