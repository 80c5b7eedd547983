#pragma once
// OnsetLevel: the level of one song version, taken from the composition — tiles on the hits the
// music stresses, switches at phrase boundaries, colour changes at section starts, drop tiles on
// the drop hits, highlights over the drops and the fades of the audio — and its onset text.
#include <string>
#include <vector>

#include "tools/songsynth/composition.h"

namespace songsynth {

// The stretch of the rendered song that one version plays, in seconds of the full audio.
struct Excerpt {
  double from = 0;
  double to = 0;
  double fadeInEnd = 0;     // silence at `from` rises to full volume here
  double fadeOutStart = 0;  // and falls back to silence at `to`
};

struct OnsetLevel {
  struct Tile {
    double time;
    int action = 0;
    int colorChange = 0;
    int dropBeat = 0;
  };
  struct Switch {
    double time;
    int type;
  };
  struct Range {
    double start;
    double length;
  };
  struct SongRange {
    double timestamp = 0, scaleVolume = 1, startBeginLength = 0, length = 0, endStopLength = 0;
  };

  double bpm = 120;
  double audioStartTime = 0;
  double runDuration = 0;
  std::string songName, authorName;
  std::vector<Tile> tiles;
  std::vector<Switch> switches;
  std::vector<Range> highlights;
  SongRange songRange;
};

// Limits that keep a level playable by hand.
constexpr double kMinTileGap = 0.22;     // seconds between two tiles
constexpr int kMaxTilesPerSecond = 4;    // in any one-second window
constexpr double kFirstTileTime = 1.0;   // room to settle before the first hop
constexpr int kMaxColorChanges = 16;     // a run prepares a queue of this many colours

// Times in the level are seconds from the excerpt's start (its beat time 0).
OnsetLevel ComposeLevel(const Composition& composition, const Excerpt& excerpt);
// The whole song: the composition's own fades.
Excerpt FullExcerpt(const Composition& composition);

std::string OnsetText(const OnsetLevel& level);

}  // namespace songsynth
