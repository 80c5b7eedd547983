/*
 * Checks tile spacing, places switches on tiles and derives the fade figures of an excerpt.
 * ShapeSwitches takes each phrase head, finds the first tile there and records a switch timed from
 * the rules' origin. Nothing is kept between calls, but tile lists are searched by halving and
 * must be ascending.
 */
#include "tools/songsynth/level_shape.h"

#include <algorithm>
#include <cmath>

namespace songsynth {

namespace {
constexpr double kSameTime = 0.001;
}

bool FitsTileLimits(const std::vector<double>& taken, double t) {
  auto it = std::lower_bound(taken.begin(), taken.end(), t);
  if (it != taken.end() && *it - t < kMinTileGap) return false;
  if (it != taken.begin() && t - *(it - 1) < kMinTileGap) return false;
  // Every one-second window that would hold t must keep room for it.
  std::vector<double> near(std::lower_bound(taken.begin(), taken.end(), t - 1.0 + 1e-9),
                           std::lower_bound(taken.begin(), taken.end(), t + 1.0 - 1e-9));
  // Puts t among its neighbours, then counts the tiles in the second that starts at each of them.
  // With a limit of four, a fifth tile inside any such second refuses t.
  near.insert(std::lower_bound(near.begin(), near.end(), t), t);
  for (size_t i = 0; i < near.size(); ++i) {
    size_t j = i;
    while (j < near.size() && near[j] < near[i] + 1.0 - 1e-9) ++j;
    if (j - i > static_cast<size_t>(kMaxTilesPerSecond)) return false;
  }
  return true;
}

std::vector<OnsetLevel::Switch> ShapeSwitches(const std::vector<double>& tiles, const std::vector<SwitchSection>& sections,
                                              const SwitchRules& rules) {
  std::vector<OnsetLevel::Switch> sw;
  // First tile at or after t (less the tolerance) and before `before`, or -1.
  auto tileFrom = [&](double t, double before) -> int {
    auto it = std::lower_bound(tiles.begin(), tiles.end(), t - std::max(kSameTime, rules.earlyTolerance));
    if (it == tiles.end() || *it >= before) return -1;
    return static_cast<int>(it - tiles.begin());
  };
  // The first tile has no predecessor, so its gap runs from the origin, where the start tile sits.
  auto gapBefore = [&](size_t i) { return tiles[i] - (i > 0 ? tiles[i - 1] : rules.origin); };
  auto addSwitch = [&](int k, int type) {
    if (k < 0) return;
    // With tiles at 4.0, 5.0 and 5.4 and a limit of 0.6, a switch meant for 5.0 (gap 1.0) moves to
    // 5.4 (gap 0.4). If no later gap is short enough, it ends on the last tile.
    size_t i = static_cast<size_t>(k);
    while (i + 1 < tiles.size() && gapBefore(i) > rules.longestGapBefore) ++i;
    double t = tiles[i] - rules.origin;
    // The switch added first keeps the tile, so the opening straight run stands when a phrase head
    // lands on it too.
    for (const auto& s : sw)
      if (std::fabs(s.time - t) < kSameTime) return;
    sw.push_back({t, type});
  };
  if (!tiles.empty()) addSwitch(0, 1);
  for (const auto& s : sections) {
    const size_t bars = s.barStarts.size(), step = static_cast<size_t>(std::max(1, s.phraseBars));
    for (size_t bar = 0, k = 0; bar < bars; bar += step, ++k) {
      double at = s.barStarts[bar];
      if (at < rules.first - kSameTime || at > rules.last) continue;
      // k also counts phrases skipped above, so the alternation depends on the place in the
      // section, not on where the excerpt begins.
      int type = s.shape == SwitchSection::Shape::Calm ? 1 : s.shape == SwitchSection::Shape::Build ? 0 : (k % 2 == 0 ? 0 : 2);
      double phraseEnd = bar + step < bars ? s.barStarts[bar + step] : s.end;
      addSwitch(tileFrom(at, phraseEnd), type);
    }
    if (s.shape == SwitchSection::Shape::Build && bars > 0) {
      double lastBar = s.barStarts.back();
      if (lastBar >= rules.first && lastBar < rules.last)
        for (int k = tileFrom(lastBar, s.end); k >= 0 && k < static_cast<int>(tiles.size()) && tiles[static_cast<size_t>(k)] < s.end - kSameTime; ++k)
          addSwitch(k, 0);
    }
  }
  // A switch that moved to a later tile may have passed one added after it, so the order is
  // restored here.
  std::sort(sw.begin(), sw.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  return sw;
}

// An excerpt from 10 to 43 with fades ending at 12 and starting at 40 gives a rise of 2, a length
// of 28 and a fall of 3, which add up to its 33 seconds.
OnsetLevel::SongRange SongRangeOf(const Excerpt& x) {
  OnsetLevel::SongRange r;
  r.timestamp = x.fadeInEnd - x.from;
  r.scaleVolume = 1;
  r.startBeginLength = x.fadeInEnd - x.from;
  r.length = x.fadeOutStart - x.fadeInEnd;
  r.endStopLength = x.to - x.fadeOutStart;
  return r;
}

}  // namespace songsynth
