#pragma once
// LevelShape: the parts of a level that composed and imported songs shape alike — the limits a
// new tile must keep, the switches laid over the sections' phrases, and the song range of the
// version's fades — so both kinds of song play the same way.
#include <vector>

#include "tools/songsynth/onset_level.h"

namespace songsynth {

// Whether a tile at t keeps kMinTileGap and kMaxTilesPerSecond against `taken` (ascending).
bool FitsTileLimits(const std::vector<double>& taken, double t);

// One section as the switches see it.
struct SwitchSection {
  enum class Shape { Calm, Build, Busy } shape;  // straight runs / crosses / crosses and noisy runs
  int phraseBars = 4;             // a switch at the head of every phrase
  std::vector<double> barStarts;  // seconds, ascending
  double end = 0;
};

struct SwitchRules {
  double first = 0, last = 0;  // the playable stretch: no phrase switch outside it
  double origin = 0;           // the version's time 0 in the same seconds (the start tile's time)
  double earlyTolerance = 0;   // a phrase's tile may sit this much before its head
  // A switch's first step grows with the gap before its tile: after a gap longer than this it
  // waits for the next tile that follows a short one.
  double longestGapBefore = 0.6;
};

// Switches at phrase boundaries over `tiles` (seconds, ascending; the same seconds as the
// sections): a straight run at the first tile, straight runs in calm sections, crosses in builds
// with a run of sibling crosses over their last bar, crosses and noisy runs alternating in the
// others. Times in the result are from `origin`, ascending.
std::vector<OnsetLevel::Switch> ShapeSwitches(const std::vector<double>& tiles, const std::vector<SwitchSection>& sections,
                                              const SwitchRules& rules);

// The song range of an excerpt: full volume between its fades, times from its start.
OnsetLevel::SongRange SongRangeOf(const Excerpt& excerpt);

}  // namespace songsynth
