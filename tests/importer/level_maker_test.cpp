// The rules an imported level is chosen by: which hits are strong (weight, the groove's place
// in the bar), tile spacing and priority, sections from bar loudness, the tempo from beat spacing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "importer/level_maker.h"
#include "importer/music_analysis.h"

namespace {

using importer::SectionKind;
using importer::TileCandidate;

void ExpectPlayableSpacing(const std::vector<double>& tiles) {
  for (size_t i = 1; i < tiles.size(); ++i) EXPECT_GE(tiles[i] - tiles[i - 1], 0.22 - 1e-9) << "tile " << i;
  for (size_t i = 0; i < tiles.size(); ++i) {
    size_t n = 0;
    for (size_t j = i; j < tiles.size() && tiles[j] < tiles[i] + 1.0 - 1e-9; ++j) ++n;
    EXPECT_LE(n, 4u) << "second from " << tiles[i];
  }
}

TEST(ChooseTiles, BeatsFirstThenOffBeatsWhereTheyFitWithinTheRate) {
  // Beats every 0.3 s with strong hits; strong off-beats at +0.15 (too close) and a sixteenth
  // rush between 4 s and 5 s that would break the rate.
  std::vector<TileCandidate> c;
  for (double t = 1; t < 8; t += 0.3) c.push_back({t, true, true}), c.push_back({t + 0.15, false, true});
  for (double t = 4; t < 5; t += 0.075) c.push_back({t + 0.01, false, true});
  std::sort(c.begin(), c.end(), [](auto& a, auto& b) { return a.time < b.time; });
  auto tiles = importer::ChooseTiles(c, 0.3, 1.0, 8.0);
  ExpectPlayableSpacing(tiles);
  // Every beat that fits the rate is kept: three in any second at 0.3 s spacing, then the fourth.
  size_t beats = 0;
  for (double t : tiles) beats += std::fabs(std::fmod(t - 1 + 1e-6, 0.3)) < 1e-3;
  EXPECT_GE(beats, tiles.size() - 2);
  EXPECT_GE(tiles.size(), 20u);
}

TEST(ChooseTiles, WeakHitsOnlyFillLongStretchesAndStayInsideTheWindow) {
  std::vector<TileCandidate> c;
  // Strong beats 1-4 s, then 12 s of weak beats only, then strong again; all at 0.5 s beats.
  for (double t = 0; t < 24; t += 0.5) c.push_back({t, true, t < 4 || t >= 16});
  c.push_back({2.25, false, false});  // a weak off-beat among strong beats: never a tile
  std::sort(c.begin(), c.end(), [](auto& a, auto& b) { return a.time < b.time; });
  auto tiles = importer::ChooseTiles(c, 0.5, 1.0, 20.0);
  EXPECT_EQ(tiles.front(), 1.0);
  EXPECT_LE(tiles.back(), 20.0);
  EXPECT_EQ(std::count(tiles.begin(), tiles.end(), 2.25), 0);
  size_t inGap = std::count_if(tiles.begin(), tiles.end(), [](double t) { return t > 4 && t < 16; });
  EXPECT_GE(inGap, 8u);   // something to hop on...
  EXPECT_LE(inGap, 12u);  // ...every other beat
  ExpectPlayableSpacing(tiles);
}

// A steady beat of `beat` seconds from time 0 over `bars` bars (of loudness barDb, -20 dB when
// not given), and onsets at (time, level dB) that all rise clearly, so their place in the bar and
// their level decide.
importer::MusicAnalysis Steady(double beat, int bars, const std::vector<std::pair<double, double>>& hits,
                               const std::vector<double>& barDb = {}) {
  importer::MusicAnalysis a;
  a.beatSeconds = beat, a.bpm = 60 / beat, a.length = 4 * beat * bars;
  for (int i = 0; i <= 4 * bars; ++i) a.beats.push_back(i * beat);
  for (int b = 0; b < bars; ++b)
    a.bars.push_back({4 * beat * b, 4 * beat * (b + 1), barDb.empty() ? -20 : barDb[static_cast<size_t>(b)]});
  for (auto [t, db] : hits) a.onsets.push_back({t, 8, db, 10, 10});
  std::sort(a.onsets.begin(), a.onsets.end(), [](auto& x, auto& y) { return x.time < y.time; });
  return a;
}

TEST(TileCandidates, OffBeatsThatOnlyKeepAFullGroovesTimeAreNotStrong) {
  // Bars of 2 s (beats of 0.5 s); `beats` are the beats of the bar that are hit, `offBeat` an
  // off-beat hit (beats into the bar) in every bar or every other from bar `from`.
  struct Case {
    const char* what;
    std::vector<double> beats;
    double offBeat;
    int every;           // bars
    int from = 0;        // the first bar with the off-beat
    int louderBar = -1;  // this bar's off-beat is played 3 dB harder
    int quietBars = 0;   // the bars before this one are 6 dB quieter (drums alike, less else)
    int keptBar = -1;    // the off-beat of this bar stays strong
    bool strong = false;  // what the other off-beats are
  };
  const std::vector<Case> cases = {
      {"every beat hit, an off-beat kick in every bar", {0, 1, 2, 3}, 1.5, 1},
      {"every beat hit, a syncopation every other bar", {0, 1, 2, 3}, 0.5, 2, 0, -1, 0, -1, true},
      {"half time: beats 2 and 4 empty", {0, 2}, 1.5, 1, 0, -1, 0, -1, true},
      {"every beat hit, one bar's off-beat played harder", {0, 1, 2, 3}, 2.5, 1, 0, 7, 0, 7},
      {"a quiet build's last bar before a drop with the same off-beat", {0, 1, 2, 3}, 1.5, 1, 7, -1, 8, 7},
  };
  for (const auto& c : cases) {
    std::vector<std::pair<double, double>> hits;
    std::vector<double> barDb;
    for (int bar = 0; bar < 16; ++bar) {
      for (double b : c.beats) hits.push_back({2.0 * bar + 0.5 * b, -12});
      if (bar >= c.from && (bar - c.from) % c.every == 0) hits.push_back({2.0 * bar + 0.5 * c.offBeat, bar == c.louderBar ? -9 : -12});
      barDb.push_back(bar < c.quietBars ? -26 : -20);
    }
    auto cands = importer::TileCandidates(Steady(0.5, 16, hits, barDb));
    for (const auto& k : cands) {
      bool off = std::fabs(std::fmod(k.time, 0.5) - 0.25) < 1e-9;
      if (!off) {
        EXPECT_TRUE(k.onBeat && k.strong) << c.what << " at " << k.time;
        continue;
      }
      bool kept = std::fabs(k.time - (2.0 * c.keptBar + 0.5 * c.offBeat)) < 1e-9;
      EXPECT_EQ(k.strong, kept || c.strong) << c.what << " at " << k.time;
    }
  }
}

TEST(ChooseTiles, TheSwungOffBeatEighthGoesBeforeASixteenthThatCrowdsIt) {
  // Half time with swing (beats of 0.6 s, the off-beat eighth at 0.625 of the beat): kicks on
  // beat 1, the snare on 3, swung eighths after beats 2 and 3 in every bar; after beat 4 a
  // sixteenth (0.3125) in every bar and, every other bar, an accent on the swung eighth 0.19 s
  // after it. The accent is the one the music stresses.
  const double beat = 0.6;
  std::vector<std::pair<double, double>> hits;
  std::vector<double> accents, sixteenths;
  for (int bar = 0; bar < 16; ++bar) {
    double at = 4 * beat * bar;
    for (double b : {0.0, 1.625, 2.0, 2.625}) hits.push_back({at + b * beat, -12});
    sixteenths.push_back(at + 3.3125 * beat);
    hits.push_back({sixteenths.back(), -12});
    if (bar % 2 == 1) accents.push_back(at + 3.625 * beat), hits.push_back({accents.back(), -12});
  }
  auto cands = importer::TileCandidates(Steady(beat, 16, hits));
  for (const auto& k : cands) {
    bool isSixteenth = std::count(sixteenths.begin(), sixteenths.end(), k.time) > 0;
    EXPECT_TRUE(k.strong) << k.time;
    EXPECT_EQ(k.sixteenth, isSixteenth) << k.time;
  }
  auto tiles = importer::ChooseTiles(cands, beat, 0, 16 * 4 * beat);
  ExpectPlayableSpacing(tiles);
  for (double t : accents) EXPECT_EQ(std::count(tiles.begin(), tiles.end(), t), 1) << "accent at " << t;
  // The sixteenths are tiles in the bars without an accent only.
  for (double t : sixteenths) {
    bool crowded = std::count_if(accents.begin(), accents.end(), [&](double u) { return std::fabs(u - t) < 0.22; }) > 0;
    EXPECT_EQ(std::count(tiles.begin(), tiles.end(), t), crowded ? 0 : 1) << "sixteenth at " << t;
  }
}

TEST(TileCandidates, AHatOverAHeldChordIsNoHitAKickOrASnareIs) {
  // 120 BPM over a held chord: a kick on beat 1, a snare (a 200 Hz shell under noise) on 3 and a
  // loud hat (noise with nothing below a few kHz) on 2 and 4.
  songsynth::StereoPcm pcm;
  const int sr = pcm.sampleRate;
  const double beat = 0.5, seconds = 16;
  std::vector<float> mono(static_cast<size_t>(seconds * sr));
  for (size_t i = 0; i < mono.size(); ++i) {
    double t = static_cast<double>(i) / sr;
    mono[i] = static_cast<float>(0.08 * (std::sin(2 * M_PI * 220 * t) + std::sin(2 * M_PI * 277 * t) + std::sin(2 * M_PI * 330 * t)));
  }
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> noise(-1, 1);
  std::vector<double> kicks, snares, hats;
  for (double at = 0.5; at < seconds - 0.5; at += beat) {
    int k = static_cast<int>(std::lround((at - 0.5) / beat)) % 4;
    (k == 0 ? kicks : k == 2 ? snares : hats).push_back(at);
    float prev = 0, prev2 = 0;
    for (int i = 0; i < sr / 5; ++i) {
      double t = static_cast<double>(i) / sr;
      float n = noise(rng), v = 0;
      if (k == 0) v = static_cast<float>(0.8 * std::sin(2 * M_PI * 55 * t) * std::exp(-t / 0.08));
      if (k == 2) v = static_cast<float>((0.5 * std::sin(2 * M_PI * 200 * t) + 0.3 * n) * std::exp(-t / 0.04));
      // Twice differenced noise: its energy sits in the top octaves.
      if (k % 2 == 1) v = static_cast<float>(0.4 * (n - 2 * prev + prev2) * std::exp(-t / 0.03));
      prev2 = prev, prev = n;
      mono[static_cast<size_t>(at * sr) + static_cast<size_t>(i)] += v;
    }
  }
  pcm.left = pcm.right = mono;
  auto a = importer::Analyse(pcm);
  auto cands = importer::TileCandidates(a);
  auto strongNear = [&](double t) {
    for (const auto& c : cands)
      if (std::fabs(c.time - t) < 0.03) return c.strong ? 1 : 0;
    return -1;  // not found at all
  };
  int kicksStrong = 0, snaresStrong = 0, hatsFound = 0, hatsStrong = 0;
  for (double t : kicks) kicksStrong += strongNear(t) == 1;
  for (double t : snares) snaresStrong += strongNear(t) == 1;
  for (double t : hats) hatsFound += strongNear(t) >= 0, hatsStrong += strongNear(t) == 1;
  EXPECT_GE(kicksStrong, static_cast<int>(kicks.size()) - 1);
  EXPECT_GE(snaresStrong, static_cast<int>(snares.size()) - 1);
  EXPECT_GE(hatsFound, static_cast<int>(hats.size()) / 2) << "the hats must be heard to be refused";
  EXPECT_EQ(hatsStrong, 0);
}

// Two-second bars from (loudness, low end) pairs.
std::vector<importer::Bar> Bars(const std::vector<std::pair<double, double>>& db) {
  std::vector<importer::Bar> bars;
  for (size_t i = 0; i < db.size(); ++i) bars.push_back({2.0 * i, 2.0 * (i + 1), db[i].first, 0, db[i].second});
  return bars;
}

std::vector<std::pair<double, double>> Repeat(int bars, double db, double low) { return std::vector<std::pair<double, double>>(bars, {db, low}); }

std::vector<std::pair<double, double>> Join(std::initializer_list<std::vector<std::pair<double, double>>> parts) {
  std::vector<std::pair<double, double>> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(FindSections, DropsAreTheLoudestPhrasesAfterABuildNotALoudVerse) {
  using K = SectionKind;
  // A build climbs and drops its low end in its last bar, right before the drop.
  const std::vector<std::pair<double, double>> build = {{-20, -23}, {-19, -23}, {-17, -22}, {-16.5, -30}};
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> bars;
    std::vector<std::pair<K, size_t>> want;  // kind, bars
    double leadIn = 0;  // seconds of a first bar shorter than the rest
  };
  const std::vector<Case> cases = {
      {"intro, loud verse, build, drop, outro",
       Join({Repeat(4, -30, -35), Repeat(8, -18, -21), build, Repeat(8, -16, -20), Repeat(4, -30, -35)}),
       {{K::Calm, 4}, {K::Verse, 8}, {K::Build, 4}, {K::Drop, 8}, {K::Calm, 4}}},
      // Without a build the drop is the top tier: a verse 1.5 dB under it stays a verse.
      {"verse, break, drop without a build",
       Join({Repeat(8, -17.5, -21), Repeat(4, -21, -27), Repeat(8, -16, -19.5), Repeat(4, -17.5, -21)}),
       {{K::Verse, 12}, {K::Drop, 8}, {K::Verse, 4}}},
      // A drop that eases off a little after its build stays one drop.
      {"drop easing off after its build",
       Join({Repeat(8, -18, -21), build, Repeat(4, -16, -20), Repeat(4, -16.4, -20.2), Repeat(8, -22, -27)}),
       {{K::Verse, 8}, {K::Build, 4}, {K::Drop, 8}, {K::Verse, 8}}},
      // A build two phrases long climbs in both.
      {"a long build", Join({Repeat(8, -18, -21), {{-20, -24}, {-19.8, -24}, {-19.4, -23.5}, {-19.2, -23.5}}, build, Repeat(8, -16, -20)}),
       {{K::Verse, 8}, {K::Build, 8}, {K::Drop, 8}}},
      // Sections one bar after the first bar line keep their phrase lines; the odd bar joins.
      {"a pickup bar", Join({Repeat(1, -30, -35), Repeat(8, -18, -21), build, Repeat(8, -16, -20)}),
       {{K::Verse, 9}, {K::Build, 4}, {K::Drop, 8}}},
      {"a flat song is one drop", Repeat(5, -12, -15), {{K::Drop, 5}}},
      // A short first bar rising out of silence: its big step is no phrase line.
      {"a lead-in out of silence", Join({Repeat(1, -45, -70), Repeat(3, -25, -28), Repeat(8, -18, -21), build, Repeat(8, -16, -20)}),
       {{K::Calm, 4}, {K::Verse, 8}, {K::Build, 4}, {K::Drop, 8}}, 1.5},
  };
  for (const auto& c : cases) {
    auto bars = Bars(c.bars);
    if (c.leadIn > 0) {
      for (auto& b : bars) b.start = std::max(0.0, b.start - 2 + c.leadIn), b.end -= 2 - c.leadIn;
    }
    auto sections = importer::FindSections(bars);
    ASSERT_EQ(sections.size(), c.want.size()) << c.what;
    size_t bar = 0;
    for (size_t i = 0; i < sections.size(); ++i) {
      EXPECT_EQ(sections[i].kind, c.want[i].first) << c.what << ", section " << i;
      EXPECT_EQ(sections[i].bars, c.want[i].second) << c.what << ", section " << i;
      EXPECT_EQ(sections[i].firstBar, bar);
      EXPECT_DOUBLE_EQ(sections[i].start, bars[bar].start);
      bar += sections[i].bars;
    }
  }
}

TEST(MakeLevel, ADropHitJustBeforeItsBarLineIsTheLitDropTile) {
  // Hits on every beat; the drop's first hit comes 5 ms before its bar line at 16 s.
  std::vector<std::pair<double, double>> hits;
  for (int i = 1; i < 48; ++i) hits.push_back({i * 0.5 - (i == 32 ? 0.005 : 0), -10});
  auto a = Steady(0.5, 12, hits);
  const std::vector<importer::Section> sections = {{SectionKind::Verse, 0, 8, 0, 16}, {SectionKind::Drop, 8, 4, 16, 24}};
  auto level = importer::MakeLevel(a, sections, {0, 24, 0.5, 23}, "t", "a");
  ASSERT_EQ(level.highlights.size(), 1u);
  const auto& lit = level.highlights.front();
  int drops = 0;
  for (const auto& t : level.tiles) {
    if (!t.dropBeat) continue;
    ++drops;
    EXPECT_GE(t.time, lit.start - 1e-6);
    EXPECT_LE(t.time, lit.start + lit.length + 1e-6);
  }
  EXPECT_EQ(drops, 1);
  EXPECT_NEAR(lit.start, 15.995, 1e-6);
}

TEST(TempoFromBeats, TheLineThroughTheSteadiestStretchNotTheFrameSteps) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> jitter(-0.006, 0.006);  // a tracker's frame steps
  std::vector<double> beats;
  for (int i = 0; i < 200; ++i) beats.push_back(0.3 + i * 60.0 / 128 + jitter(rng));
  EXPECT_NEAR(importer::TempoFromBeats(beats), 128, 128 * 0.002);
  // A song that changes tempo: the longer stretch wins.
  std::vector<double> change;
  for (int i = 0; i < 40; ++i) change.push_back(i * 0.5);
  for (int i = 1; i <= 90; ++i) change.push_back(change[39] + i * 0.4);
  EXPECT_NEAR(importer::TempoFromBeats(change), 150, 0.5);
  EXPECT_EQ(importer::TempoFromBeats({1, 2, 3}), 0);
}

}  // namespace
