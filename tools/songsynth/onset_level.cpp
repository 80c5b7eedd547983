/*
 * Turns the stressed hits of a composition into a playable level and writes that level as one line
 * of text. ComposeLevel gathers candidate moments, thins them to the tile limits, then hangs
 * colour changes, moving tiles, highlights and switches on the tiles that remain. It works in
 * seconds of the full audio and subtracts the excerpt's start when it stores a time. OnsetText
 * then formats the finished level through Num, Encode and Mark.
 */
#include "tools/songsynth/onset_level.h"

#include "tools/songsynth/level_shape.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace songsynth {

namespace {

constexpr double kSameTime = 0.001;
// The longest gap before a switch's tile, in beats (see SwitchRules).
constexpr double kLongestSwitchGapBeats = 1.5;

// One moment that may become a tile, merged from the stressed hits that sound together there.
struct Candidate {
  double time;
  Stress stress;
  bool impact;
};

// Four decimals with the trailing zeros cut: 1.5000 becomes 1.5 and 120.0000 becomes 120, since
// the stripping stops at the point. A tiny negative value would end as -0 and is written as 0.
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
    // c is unsigned because isalnum is undefined for negative values; it also keeps the escape at
    // two hex digits for bytes above 127.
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

// Builds name#columns#cells. Rows run together without a separator, so each must have one cell per
// column: switches at 1.5 of type 0 and at 3 of type 2 give Switch#timestamp,type#1.5,0,3,2. Cells
// are not encoded, so they must be plain numbers.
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
  // The later of the two wins: an excerpt from 30 whose fade ends at 30.5 takes its first tile
  // from 31.
  const double first = std::max(x.fadeInEnd, x.from + kFirstTileTime);
  const double last = x.fadeOutStart + kSameTime;

  // Candidates: the stressed drum hits inside the playable stretch, one per moment.
  std::vector<Candidate> cands;
  for (const auto& e : c.events) {
    if (e.stress == Stress::None || e.time < first - kSameTime || e.time > last) continue;
    // Comparing with the last candidate is enough because events are ordered by time. A beat
    // outranks an accent at the same moment, and an impact on either hit is kept.
    if (!cands.empty() && e.time - cands.back().time < kSameTime) {
      if (e.stress == Stress::Beat) cands.back().stress = Stress::Beat;
      cands.back().impact |= e.impact;
      continue;
    }
    cands.push_back({e.time, e.stress, e.impact});
  }
  // The beat first, then the accents where they still fit.
  std::vector<double> taken;
  // Both passes go through the tile limits. At 120 BPM an accent halfway between two beats is 0.25
  // s from each and clears the gap of 0.22; one a quarter of a beat after is 0.125 s away and is
  // dropped. Inserting in place keeps the list ascending, as FitsTileLimits needs.
  for (Stress pass : {Stress::Beat, Stress::Accent})
    for (const auto& cand : cands)
      if (cand.stress == pass && FitsTileLimits(taken, cand.time))
        taken.insert(std::lower_bound(taken.begin(), taken.end(), cand.time), cand.time);

  auto impactAt = [&](double t) {
    for (const auto& cand : cands)
      if (std::fabs(cand.time - t) < kSameTime) return cand.impact;
    return false;
  };
  // First tile at or after t, or -1.
  auto tileFrom = [&](double t, double before) -> int {
    // The small tolerance catches a tile that rounding put just before t. A tile at or past the
    // bound belongs to a later section and does not count.
    auto it = std::lower_bound(taken.begin(), taken.end(), t - kSameTime);
    if (it == taken.end() || *it >= before) return -1;
    return static_cast<int>(it - taken.begin());
  };

  // Tiles and taken share their indices from here on; the loops below rely on that, so neither may
  // be reordered or thinned separately.
  for (double t : taken) level.tiles.push_back({t - x.from, 0, 0, impactAt(t) ? 1 : 0});

  int colorChanges = 0;
  std::vector<int> seenInSection(level.tiles.size(), 0);
  for (const auto& s : c.sections) {
    if (s.end <= first || s.start >= last) continue;
    // A colour change greets every section that begins inside the playable stretch.
    if (s.start >= first - kSameTime && colorChanges < kMaxColorChanges) {
      // A section with no tile of its own gets no colour change and uses up none of the allowance.
      int k = tileFrom(s.start, s.end);
      if (k >= 0) level.tiles[static_cast<size_t>(k)].colorChange = 1, ++colorChanges;
    }
    // Calm passages get moving tiles: every other tile of the section.
    if (IsCalm(s.kind)) {
      // Counting restarts with each calm section, so its first tile stays still and its second
      // moves.
      int n = 0;
      for (size_t k = 0; k < taken.size(); ++k)
        if (taken[k] >= s.start - kSameTime && taken[k] < s.end - kSameTime && n++ % 2 == 1)
          level.tiles[k].action = 1;
    }
    if (s.kind == SectionKind::Drop) {
      // A drop from 40 to 56 with the fade-out at 50 is highlighted from 40 to 50. What is left
      // after clipping must last at least one bar.
      double a = std::max(s.start, first), b = std::min(s.end, x.fadeOutStart);
      if (b - a >= c.barSeconds) level.highlights.push_back({a - x.from, b - a});
    }
  }

  std::vector<SwitchSection> phrases;
  for (const auto& s : c.sections) {
    SwitchSection p{IsCalm(s.kind) ? SwitchSection::Shape::Calm : s.kind == SectionKind::Build ? SwitchSection::Shape::Build
                                                                                               : SwitchSection::Shape::Busy,
                    s.kind == SectionKind::Drop ? 2 : 4, {}, s.end};
    // Bars are numbered from the start of the song and have equal length, so a bar's start is its
    // number times the bar length.
    for (int bar = s.firstBar; bar < s.firstBar + s.bars; ++bar) p.barStarts.push_back(bar * c.barSeconds);
    phrases.push_back(std::move(p));
  }
  // The game puts its start tile at time 0, before the first of these.
  level.switches = ShapeSwitches(taken, phrases, {first, last, x.from, 0, std::min(kLongestSwitchGapBeats * c.beatSeconds, 0.6)});
  level.songRange = SongRangeOf(x);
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
  // The names are encoded because a | or # in a title would otherwise read as a separator; they
  // travel as %7C and %23.
  return Num(level.bpm) + "|" + Num(level.audioStartTime) + "|" + Num(level.runDuration) + "|" +
         Encode(level.songName) + "|" + Encode(level.authorName) + "|" + marks;
}

}  // namespace songsynth
