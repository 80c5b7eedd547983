#include "importer/level_maker.h"

#include "tools/songsynth/level_shape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace importer {

namespace {

constexpr double kSameTime = 0.001;
// dB against the song's loud phrases: this close to them is the drops' tier, this far under calm.
constexpr double kDropBelowTop = 0.6;
constexpr double kCalmBelowTop = 8.0;
constexpr double kBuildRiseDb = 0.8;  // a build's last two bars over its first two...
constexpr double kLongBuildRiseDb = 0.5;  // ...and in the first half of a build two phrases long
constexpr double kLowGapDb = 4.0;     // the low end's dip in a build's last bar
constexpr double kMaxStepDb = 10.0;   // the most one bar-to-bar step counts for the phrase lines
// A hit is strong when it comes close to the loudest hits near it (within kNearSeconds) and
// rises over what came just before it.
constexpr double kNearSeconds = 2.0;

constexpr double kDemoSeconds = 32.0;
// A section's first tile may be a hit played this much before its bar line.
constexpr double kEarlyHit = 0.06;
constexpr int kDemoLeadBars = 4;

bool IsCalm(SectionKind k) { return k == SectionKind::Calm; }

void Take(std::vector<double>& taken, double t) {
  if (songsynth::FitsTileLimits(taken, t)) taken.insert(std::lower_bound(taken.begin(), taken.end(), t), t);
}

}  // namespace

const char* SectionName(SectionKind kind) {
  switch (kind) {
    case SectionKind::Calm: return "calm";
    case SectionKind::Verse: return "verse";
    case SectionKind::Build: return "build";
    case SectionKind::Drop: return "drop";
  }
  return "?";
}

namespace {

// A section is whole four-bar phrases: the music changes on phrase lines.
constexpr size_t kPhraseBars = 4;

struct Phrase {
  size_t firstBar = 0, bars = 0;
  double db = 0;        // mean of its bars' loudness
  double rise = 0;      // dB its last two bars are louder than its first two: a build climbs
  bool endsInGap = false;  // its last bar drops the low end, which comes back right after: a build's break
};

double MeanDb(const std::vector<Bar>& bars, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += bars[i].energyDb;
  return to > from ? sum / static_cast<double>(to - from) : 0;
}

// The phrase lines are the ones, of the four bar lines a phrase may start on, where the
// loudness steps most between neighbouring bars.
size_t PhraseOffset(const std::vector<Bar>& bars, size_t firstFull) {
  double best = -1;
  size_t offset = 0;
  for (size_t o = 0; o < kPhraseBars; ++o) {
    double steps = 0;
    // From the first full bar on, and capped, so the step out of silence at the start does not
    // outweigh the rest.
    for (size_t i = firstFull + o; i < bars.size(); i += kPhraseBars)
      if (i > firstFull)
        steps += std::min(kMaxStepDb, std::fabs(bars[i].energyDb - bars[i - 1].energyDb) + std::fabs(bars[i].lowDb - bars[i - 1].lowDb));
    if (steps > best + 1e-9) best = steps, offset = o;
  }
  return firstFull + offset;
}

std::vector<Phrase> Phrases(const std::vector<Bar>& bars) {
  // A first bar much shorter than the rest is the lead-in before the first bar line.
  const size_t firstFull = bars.size() > 1 && bars[0].end - bars[0].start < 0.75 * (bars[1].end - bars[1].start) ? 1 : 0;
  const size_t head = PhraseOffset(bars, firstFull);
  std::vector<std::pair<size_t, size_t>> spans;
  if (head > 0) spans.push_back({0, head});
  for (size_t i = head; i < bars.size(); i += kPhraseBars) spans.push_back({i, std::min(kPhraseBars, bars.size() - i)});
  std::vector<Phrase> out;
  for (auto [first, n] : spans) {
    Phrase p{first, n, MeanDb(bars, first, first + n)};
    if (n >= 4) {
      p.rise = MeanDb(bars, first + n - 2, first + n) - MeanDb(bars, first, first + 2);
      const size_t last = first + n - 1;
      double low = 0;
      for (size_t i = first; i < last; ++i) low += bars[i].lowDb;
      low /= static_cast<double>(n - 1);
      p.endsInGap = last + 1 < bars.size() && bars[last].lowDb < low - kLowGapDb && bars[last + 1].lowDb > bars[last].lowDb + kLowGapDb;
    }
    out.push_back(p);
  }
  return out;
}

}  // namespace

std::vector<Section> FindSections(const std::vector<Bar>& bars) {
  std::vector<Section> out;
  if (bars.empty()) return out;
  const std::vector<Phrase> phrases = Phrases(bars);
  const size_t n = phrases.size();
  // Levels against the song's own: its loud phrases set the top.
  std::vector<double> levels;
  for (const auto& p : phrases)
    if (p.bars >= kPhraseBars || n == 1) levels.push_back(p.db);
  if (levels.empty()) levels.push_back(phrases.front().db);
  std::sort(levels.begin(), levels.end());
  const double top = levels[static_cast<size_t>(0.9 * static_cast<double>(levels.size() - 1))];
  std::vector<SectionKind> kind(n, SectionKind::Verse);
  std::vector<bool> topTier(n);
  for (size_t k = 0; k < n; ++k) {
    topTier[k] = phrases[k].db >= top - kDropBelowTop;
    if (phrases[k].db < top - kCalmBelowTop) kind[k] = SectionKind::Calm;
  }
  // A build climbs or breaks off right before the loudest part; a long one climbs over two
  // phrases.
  for (size_t k = n - 1; k-- > 0;) {
    if (kind[k] == SectionKind::Calm || kind[k + 1] == SectionKind::Calm) continue;
    const bool intoDrop = topTier[k + 1] && kind[k + 1] != SectionKind::Build;
    const bool intoBuild = kind[k + 1] == SectionKind::Build && (k + 2 >= n || kind[k + 2] != SectionKind::Build);
    const double rise = phrases[k].rise;
    if ((intoDrop && (rise >= kBuildRiseDb || phrases[k].endsInGap)) || (intoBuild && rise >= kLongBuildRiseDb)) kind[k] = SectionKind::Build;
  }
  // Drops: the top tier, and what comes right after a build while it stays about as loud.
  for (size_t k = 0; k < n; ++k) {
    if (kind[k] != SectionKind::Verse) continue;
    if (topTier[k]) kind[k] = SectionKind::Drop;
    else if (k > 0 && kind[k - 1] == SectionKind::Build && phrases[k].db > phrases[k - 1].db) kind[k] = SectionKind::Drop;
    else if (k > 0 && kind[k - 1] == SectionKind::Drop && phrases[k].db >= phrases[k - 1].db - kDropBelowTop) kind[k] = SectionKind::Drop;
  }
  // A short lead-in or tail takes its neighbour's kind.
  for (size_t k = 0; k < n; ++k)
    if (phrases[k].bars < kPhraseBars && n > 1) kind[k] = k == 0 ? kind[1] : kind[k - 1];
  for (size_t k = 0; k < n; ++k) {
    const Phrase& p = phrases[k];
    if (!out.empty() && out.back().kind == kind[k]) {
      out.back().bars += p.bars;
      out.back().end = bars[p.firstBar + p.bars - 1].end;
    } else {
      out.push_back({kind[k], p.firstBar, p.bars, bars[p.firstBar].start, bars[p.firstBar + p.bars - 1].end});
    }
  }
  return out;
}

namespace {

// Where a time falls among the beats, in beats from the first bar line.
double BeatsIn(const MusicAnalysis& a, double t) {
  auto it = std::upper_bound(a.beats.begin(), a.beats.end(), t);
  size_t i = it == a.beats.begin() ? 0 : static_cast<size_t>(it - a.beats.begin()) - 1;
  double len = i + 1 < a.beats.size() ? a.beats[i + 1] - a.beats[i] : a.beatSeconds;
  return static_cast<double>(static_cast<long>(i) - a.downbeat) + (t - a.beats[i]) / len;
}

// A groove that hits hard on every beat of the bar plays its off-beat kicks in every bar too:
// those keep time and are not the accents a player hops on. Off-beat hits that fall at a place
// of the bar where the four bars up to them or from them nearly always hit hard, while every
// beat of those bars is hit hard as well, stop counting as strong. Syncopations that come back
// only every other bar, the off-beats of a half-time groove (whose beats are not all hit) and a
// hit played harder than its fellows in the other bars stay. `cands` holds one per onset.
void DropGrooveFills(const MusicAnalysis& a, std::vector<TileCandidate>& cands, const TileRules& rules) {
  if (rules.grooveShare <= 0 || rules.grooveShare > 1 || a.beats.size() < 2) return;
  constexpr long kBars = 4;
  constexpr double kNone = -1e9;
  std::vector<long> bars(cands.size());
  std::vector<size_t> places(cands.size());  // the sixteenth of the bar
  // By bar, per sixteenth: the level of the loudest strong hit there, or kNone.
  std::map<long, std::array<double, 16>> strongAt;
  // The loudness of every bar, by the same count: a groove is judged among bars about as loud as
  // its own, so a build's roll is not taken for the drop's kicks that follow it.
  std::map<long, double> barDb;
  for (const auto& b : a.bars) barDb[static_cast<long>(std::floor(BeatsIn(a, b.start + 1e-6) / 4))] = b.energyDb;
  auto loudness = [&](long bar) {
    auto it = barDb.find(bar);
    return it == barDb.end() ? 0.0 : it->second;
  };
  for (size_t i = 0; i < cands.size(); ++i) {
    long sixteenth = std::lround(BeatsIn(a, cands[i].time) * 4);
    bars[i] = sixteenth >= 0 ? sixteenth / 16 : (sixteenth - 15) / 16;
    places[i] = static_cast<size_t>(sixteenth - bars[i] * 16);
    if (!cands[i].strong) continue;
    auto [it, fresh] = strongAt.try_emplace(bars[i]);
    if (fresh) it->second.fill(kNone);
    double& at = it->second[places[i]];
    at = std::max(at, a.onsets[i].level);
  }
  for (size_t i = 0; i < cands.size(); ++i) {
    auto& c = cands[i];
    const size_t place = places[i];
    // Outside the on-beat window yet nearest a beat on the grid: no off-beat of the groove.
    if (!c.strong || c.onBeat || place % 4 == 0) continue;
    auto keepsTime = [&](long from, long to) {
      int playing = 0, here = 0, beats[4] = {};
      double quietest = 0;
      for (auto it = strongAt.lower_bound(from); it != strongAt.end() && it->first <= to; ++it) {
        if (std::fabs(loudness(it->first) - loudness(bars[i])) > rules.grooveSameDb) continue;
        ++playing;
        if (it->second[place] > kNone) quietest = here++ ? std::min(quietest, it->second[place]) : it->second[place];
        for (int b = 0; b < 4; ++b) beats[b] += it->second[static_cast<size_t>(4 * b)] > kNone;
      }
      if (a.onsets[i].level > quietest + rules.grooveAccentDb) return false;
      auto most = [&](int n) { return n >= rules.grooveShare * playing; };
      return playing >= kBars - 1 && most(here) && most(beats[0]) && most(beats[1]) && most(beats[2]) && most(beats[3]);
    };
    // The bars before it or the bars after it, so a section's first and last bars count too.
    if (keepsTime(bars[i] - kBars + 1, bars[i]) || keepsTime(bars[i], bars[i] + kBars - 1)) c.strong = false;
  }
}

// The song's off-beat eighth is where, between two beats, most strong off-beat hits fall: halfway
// when straight, later when swung. Off-beat hits away from it are sixteenths.
void MarkSixteenths(const MusicAnalysis& a, std::vector<TileCandidate>& cands) {
  if (a.beats.size() < 2) return;
  constexpr int kBins = 24;
  auto fraction = [&](double t) {
    double f = BeatsIn(a, t);
    return f - std::floor(f);
  };
  double hist[kBins] = {};
  for (const auto& c : cands)
    if (c.strong && !c.onBeat) hist[static_cast<int>(fraction(c.time) * kBins) % kBins] += 1;
  // Between a straight eighth and a triplet feel, a little either side.
  auto around = [&](int b) { return hist[b - 1] + hist[b] + hist[b + 1]; };
  int peak = kBins / 2;
  for (int b = kBins * 2 / 5; b <= kBins * 3 / 4; ++b)
    if (around(b) > around(peak)) peak = b;
  const double eighth = (peak + 0.5) / kBins;
  for (auto& c : cands)
    if (!c.onBeat) c.sixteenth = std::fabs(fraction(c.time) - eighth) > 1.0 / 12;
}

}  // namespace

std::vector<TileCandidate> TileCandidates(const MusicAnalysis& a, const TileRules& rules) {
  std::vector<TileCandidate> out;
  const double onBeat = std::min(0.06, 0.15 * a.beatSeconds);
  size_t lo = 0, hi = 0;
  std::vector<double> window;  // levels of the onsets near the current one
  for (size_t i = 0; i < a.onsets.size(); ++i) {
    const Onset& o = a.onsets[i];
    while (lo < a.onsets.size() && a.onsets[lo].time < o.time - kNearSeconds) ++lo;
    while (hi < a.onsets.size() && a.onsets[hi].time <= o.time + kNearSeconds) ++hi;
    double loudest = -1e9;
    for (size_t k = lo; k < hi; ++k) loudest = std::max(loudest, a.onsets[k].level);
    auto it = std::lower_bound(a.beats.begin(), a.beats.end(), o.time);
    double d = 1e9;
    if (it != a.beats.end()) d = *it - o.time;
    if (it != a.beats.begin()) d = std::min(d, o.time - *(it - 1));
    bool beat = d <= onBeat;
    bool strong = beat ? o.level >= loudest - rules.beatBelowLoudest && o.bandRise >= rules.beatMinRise
                       : o.level >= loudest - rules.offBeatBelowLoudest && o.bandRise >= rules.offBeatMinRise;
    strong = strong && o.weightRise >= rules.minWeightRise;
    out.push_back({o.time, beat, strong});
  }
  DropGrooveFills(a, out, rules);
  MarkSixteenths(a, out);
  return out;
}

std::vector<double> ChooseTiles(const std::vector<TileCandidate>& cands, double beatSeconds, double first, double last) {
  std::vector<double> taken;
  auto inside = [&](double t) { return t >= first - kSameTime && t <= last + kSameTime; };
  auto metre = [](const TileCandidate& c) { return c.onBeat ? 0 : c.sixteenth ? 2 : 1; };
  for (int pass : {0, 1, 2})
    for (const auto& c : cands)
      if (c.strong && metre(c) == pass && inside(c.time)) Take(taken, c.time);
  // Long stretches without a strong hit (a quiet intro, a break without drums) still need
  // something to hop on: the beats that carry any hit, every other one.
  const double bar = 4 * beatSeconds;
  std::vector<double> edges = {first - bar};
  edges.insert(edges.end(), taken.begin(), taken.end());
  edges.push_back(last + bar);
  std::vector<double> fill;
  for (size_t i = 0; i + 1 < edges.size(); ++i) {
    if (edges[i + 1] - edges[i] <= 2 * bar + kSameTime) continue;
    double prev = edges[i];
    for (const auto& c : cands) {
      if (!c.onBeat || c.time <= edges[i] + beatSeconds || c.time >= edges[i + 1] - beatSeconds || !inside(c.time)) continue;
      if (c.time - prev < 2 * beatSeconds - 0.06) continue;
      fill.push_back(c.time);
      prev = c.time;
    }
  }
  for (double t : fill) Take(taken, t);
  return taken;
}

songsynth::Excerpt FullExcerpt(const SoundSpan& sound) {
  songsynth::Excerpt x;
  x.from = std::max(0.0, sound.start - 0.05);
  x.to = std::min(sound.length, sound.end + 0.25);
  x.fadeInEnd = std::min(x.to, x.from + 0.5);
  x.fadeOutStart = std::max(x.fadeInEnd, x.to - 2.5);
  return x;
}

songsynth::Excerpt FullExcerpt(const MusicAnalysis& a) { return FullExcerpt(SoundSpan{a.length, a.soundStart, a.soundEnd}); }

songsynth::Excerpt DemoExcerpt(const MusicAnalysis& a, const std::vector<Section>& sections) {
  const auto& bars = a.bars;
  size_t dropBar = bars.size() / 4;
  for (const auto& s : sections)
    if (s.kind == SectionKind::Drop) {
      dropBar = s.firstBar;
      break;
    }
  size_t start = dropBar >= static_cast<size_t>(kDemoLeadBars) ? dropBar - kDemoLeadBars : 0;
  songsynth::Excerpt x;
  x.from = bars[start].start;
  // Not before the music starts, nor so late that fewer than 32 s remain.
  x.from = std::max(x.from, std::max(0.0, a.soundStart - 0.05));
  x.from = std::max(0.0, std::min(x.from, a.soundEnd - kDemoSeconds));
  size_t endBar = start;
  while (endBar < bars.size() && bars[endBar].end - x.from < kDemoSeconds) ++endBar;
  x.to = endBar < bars.size() ? bars[endBar].end : a.length;
  x.to = std::min({x.to, a.length, x.from + 40.0});
  x.fadeInEnd = x.from + 1.0;
  x.fadeOutStart = x.to - 3.0;
  return x;
}

songsynth::OnsetLevel MakeLevel(const MusicAnalysis& a, const std::vector<Section>& sections,
                                const songsynth::Excerpt& x, const std::string& title, const std::string& author,
                                const TileRules& rules) {
  songsynth::OnsetLevel level;
  level.bpm = a.bpm;
  level.runDuration = x.to - x.from;
  level.songName = title;
  level.authorName = author;
  const double first = std::max(x.fadeInEnd, x.from + songsynth::kFirstTileTime);
  const double last = x.fadeOutStart;
  std::vector<double> taken = ChooseTiles(TileCandidates(a, rules), a.beatSeconds, first, last);
  auto tileFrom = [&](double t, double before) -> int {
    auto it = std::lower_bound(taken.begin(), taken.end(), t - kEarlyHit);
    if (it == taken.end() || *it >= before) return -1;
    return static_cast<int>(it - taken.begin());
  };
  for (double t : taken) level.tiles.push_back({t - x.from, 0, 0, 0});

  int colorChanges = 0;
  const double barSeconds = 4 * a.beatSeconds;
  for (const auto& s : sections) {
    if (s.end <= first || s.start >= last) continue;
    if (s.start >= first - kSameTime && colorChanges < songsynth::kMaxColorChanges) {
      int k = tileFrom(s.start, s.end);
      if (k >= 0) level.tiles[static_cast<size_t>(k)].colorChange = 1, ++colorChanges;
    }
    if (IsCalm(s.kind)) {
      int n = 0;
      for (size_t k = 0; k < taken.size(); ++k)
        if (taken[k] >= s.start - kSameTime && taken[k] < s.end - kSameTime && n++ % 2 == 1) level.tiles[k].action = 1;
    }
    if (s.kind == SectionKind::Drop) {
      double from = std::max(s.start, first), to = std::min(s.end, last);
      // A drop's first hit may come a few milliseconds before its bar line: the highlight
      // starts with it, so its drop tile is lit.
      const int head = tileFrom(from, std::min(a.bars[s.firstBar].end, to));
      if (head >= 0 && taken[static_cast<size_t>(head)] < from && taken[static_cast<size_t>(head)] >= first - kSameTime)
        from = taken[static_cast<size_t>(head)];
      if (to - from >= barSeconds * 0.99) {
        level.highlights.push_back({from - x.from, to - from});
        // The head of every four-bar phrase of the drop is a drop tile.
        for (size_t bar = s.firstBar; bar < s.firstBar + s.bars; bar += 4) {
          double at = a.bars[bar].start;
          int k = tileFrom(std::max(at, from), std::min(a.bars[bar].end, to));
          // Only tiles inside the highlight: tileFrom allows a hit played a little early.
          if (k >= 0 && taken[static_cast<size_t>(k)] >= from - kSameTime) level.tiles[static_cast<size_t>(k)].dropBeat = 1;
        }
      }
    }
  }
  // A colour change with no section start inside the version (a demo cut from one long section).
  if (colorChanges == 0 && !level.tiles.empty()) level.tiles.front().colorChange = 1;

  std::vector<songsynth::SwitchSection> phrases;
  for (const auto& s : sections) {
    using Shape = songsynth::SwitchSection::Shape;
    songsynth::SwitchSection p{IsCalm(s.kind) ? Shape::Calm : s.kind == SectionKind::Build ? Shape::Build : Shape::Busy,
                               s.kind == SectionKind::Drop ? 2 : 4, {}, s.end};
    for (size_t bar = s.firstBar; bar < s.firstBar + s.bars; ++bar) p.barStarts.push_back(a.bars[bar].start);
    phrases.push_back(std::move(p));
  }
  level.switches = songsynth::ShapeSwitches(taken, phrases, {first, last, x.from, kEarlyHit, std::min(1.5 * a.beatSeconds, 0.6)});
  level.songRange = songsynth::SongRangeOf(x);
  return level;
}

}  // namespace importer
