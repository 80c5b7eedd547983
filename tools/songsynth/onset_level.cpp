#include "tools/songsynth/onset_level.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace songsynth {

namespace {

constexpr double kSameTime = 0.001;
// The longest gap before a switch's tile, in beats (see addSwitch).
constexpr double kLongestSwitchGapBeats = 1.5;

struct Candidate {
  double time;
  Stress stress;
  bool impact;
};

// Whether a tile at t keeps the gap and the rate limit against the tiles taken so far (sorted).
bool Fits(const std::vector<double>& taken, double t) {
  auto it = std::lower_bound(taken.begin(), taken.end(), t);
  if (it != taken.end() && *it - t < kMinTileGap) return false;
  if (it != taken.begin() && t - *(it - 1) < kMinTileGap) return false;
  // Every one-second window that would hold t must keep room for it.
  std::vector<double> near;
  for (double x : taken)
    if (x > t - 1.0 && x < t + 1.0) near.push_back(x);
  near.push_back(t);
  std::sort(near.begin(), near.end());
  for (size_t i = 0; i < near.size(); ++i) {
    size_t count = 0;
    for (size_t j = i; j < near.size() && near[j] < near[i] + 1.0; ++j) ++count;
    if (count > static_cast<size_t>(kMaxTilesPerSecond)) return false;
  }
  return true;
}

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

// Form-URL encoding of a name or value: the separators of the format and anything unusual
// travel as %XX.
std::string Encode(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

std::string Mark(const std::string& name, const std::vector<std::string>& columns,
                 const std::vector<std::vector<std::string>>& rows) {
  std::string out = Encode(name) + "#";
  for (size_t i = 0; i < columns.size(); ++i) out += (i ? "," : "") + Encode(columns[i]);
  out += "#";
  bool first = true;
  for (const auto& row : rows)
    for (const auto& cell : row) {
      out += (first ? "" : ",") + cell;
      first = false;
    }
  return out;
}

}  // namespace

Excerpt FullExcerpt(const Composition& c) { return {0, c.length, c.fadeInEnd, c.fadeOutStart}; }

OnsetLevel ComposeLevel(const Composition& c, const Excerpt& x) {
  OnsetLevel level;
  level.bpm = c.tempo;
  level.audioStartTime = 0;
  level.runDuration = x.to - x.from;
  level.songName = c.title;
  level.authorName = c.author;
  const double first = std::max(x.fadeInEnd, x.from + kFirstTileTime);
  const double last = x.fadeOutStart + kSameTime;

  // Candidates: the stressed drum hits inside the playable stretch, one per moment.
  std::vector<Candidate> cands;
  for (const auto& e : c.events) {
    if (e.stress == Stress::None || e.time < first - kSameTime || e.time > last) continue;
    if (!cands.empty() && e.time - cands.back().time < kSameTime) {
      if (e.stress == Stress::Beat) cands.back().stress = Stress::Beat;
      cands.back().impact |= e.impact;
      continue;
    }
    cands.push_back({e.time, e.stress, e.impact});
  }
  // The beat first, then the accents where they still fit.
  std::vector<double> taken;
  for (Stress pass : {Stress::Beat, Stress::Accent})
    for (const auto& cand : cands)
      if (cand.stress == pass && Fits(taken, cand.time))
        taken.insert(std::lower_bound(taken.begin(), taken.end(), cand.time), cand.time);

  auto impactAt = [&](double t) {
    for (const auto& cand : cands)
      if (std::fabs(cand.time - t) < kSameTime) return cand.impact;
    return false;
  };
  // First tile at or after t, or -1.
  auto tileFrom = [&](double t, double before) -> int {
    auto it = std::lower_bound(taken.begin(), taken.end(), t - kSameTime);
    if (it == taken.end() || *it >= before) return -1;
    return static_cast<int>(it - taken.begin());
  };

  for (double t : taken) level.tiles.push_back({t - x.from, 0, 0, impactAt(t) ? 1 : 0});

  int colorChanges = 0;
  std::vector<int> seenInSection(level.tiles.size(), 0);
  for (const auto& s : c.sections) {
    if (s.end <= first || s.start >= last) continue;
    // A colour change greets every section that begins inside the playable stretch.
    if (s.start >= first - kSameTime && colorChanges < kMaxColorChanges) {
      int k = tileFrom(s.start, s.end);
      if (k >= 0) level.tiles[static_cast<size_t>(k)].colorChange = 1, ++colorChanges;
    }
    // Calm passages get moving tiles: every other tile of the section.
    if (IsCalm(s.kind)) {
      int n = 0;
      for (size_t k = 0; k < taken.size(); ++k)
        if (taken[k] >= s.start - kSameTime && taken[k] < s.end - kSameTime && n++ % 2 == 1)
          level.tiles[k].action = 1;
    }
    if (s.kind == SectionKind::Drop) {
      double a = std::max(s.start, first), b = std::min(s.end, x.fadeOutStart);
      if (b - a >= c.barSeconds) level.highlights.push_back({a - x.from, b - a});
    }
  }

  // Switches at phrase boundaries: straight runs in calm passages, crosses and noisy runs
  // alternating in verses and drops, and a run of sibling crosses over the end of each build.
  std::vector<OnsetLevel::Switch> sw;
  auto addSwitch = [&](int k, int type) {
    if (k < 0) return;
    double t = level.tiles[static_cast<size_t>(k)].time;
    // A switch's first step grows with the gap before its tile: after a long one (the opening's
    // lead-in, a break) it would throw the path to the lane's edge, out of reach. The switch waits
    // for the next tile that follows a short gap.
    // The game puts its start tile at time 0, before the first of these.
    auto gapBefore = [&](int i) { return level.tiles[static_cast<size_t>(i)].time - (i > 0 ? level.tiles[static_cast<size_t>(i) - 1].time : 0.0); };
    while (static_cast<size_t>(k) + 1 < level.tiles.size() && gapBefore(k) > std::min(kLongestSwitchGapBeats * c.beatSeconds, 0.6))
      t = level.tiles[static_cast<size_t>(++k)].time;
    for (const auto& s : sw)
      if (std::fabs(s.time - t) < kSameTime) return;
    sw.push_back({t, type});
  };
  if (!level.tiles.empty()) addSwitch(0, 1);
  for (const auto& s : c.sections) {
    int phraseBars = s.kind == SectionKind::Drop ? 2 : 4;
    for (int bar = s.firstBar, k = 0; bar < s.firstBar + s.bars; bar += phraseBars, ++k) {
      double at = bar * c.barSeconds;
      if (at < first - kSameTime || at > last) continue;
      int type = IsCalm(s.kind) ? 1 : s.kind == SectionKind::Build ? 0 : (k % 2 == 0 ? 0 : 2);
      addSwitch(tileFrom(at, std::min(s.end, at + phraseBars * c.barSeconds)), type);
    }
    if (s.kind == SectionKind::Build) {
      double lastBar = (s.firstBar + s.bars - 1) * c.barSeconds;
      if (lastBar >= first && lastBar < last)
        for (int k = tileFrom(lastBar, s.end); k >= 0 && k < static_cast<int>(taken.size()) && taken[static_cast<size_t>(k)] < s.end - kSameTime; ++k)
          addSwitch(k, 0);
    }
  }
  std::sort(sw.begin(), sw.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  level.switches = sw;

  level.songRange.timestamp = x.fadeInEnd - x.from;
  level.songRange.scaleVolume = 1;
  level.songRange.startBeginLength = x.fadeInEnd - x.from;
  level.songRange.length = x.fadeOutStart - x.fadeInEnd;
  level.songRange.endStopLength = x.to - x.fadeOutStart;
  return level;
}

std::string OnsetText(const OnsetLevel& level) {
  std::vector<std::vector<std::string>> tiles, switches, highlights;
  for (const auto& t : level.tiles)
    tiles.push_back({Num(t.time), std::to_string(t.action), std::to_string(t.colorChange), std::to_string(t.dropBeat)});
  for (const auto& s : level.switches) switches.push_back({Num(s.time), std::to_string(s.type)});
  for (const auto& h : level.highlights) highlights.push_back({Num(h.start), Num(h.length)});
  const auto& r = level.songRange;
  std::string marks = Mark("Tile", {"timestamp", "action", "colorChange", "dropBeat"}, tiles) + "&" +
                      Mark("Switch", {"timestamp", "type"}, switches) + "&" +
                      Mark("High Light Range", {"timestamp", "length"}, highlights) + "&" +
                      Mark("Song Range", {"timestamp", "scaleVolume", "startBeginLength", "length", "endStopLength"},
                           {{Num(r.timestamp), Num(r.scaleVolume), Num(r.startBeginLength), Num(r.length),
                             Num(r.endStopLength)}});
  return Num(level.bpm) + "|" + Num(level.audioStartTime) + "|" + Num(level.runDuration) + "|" +
         Encode(level.songName) + "|" + Encode(level.authorName) + "|" + marks;
}

}  // namespace songsynth
