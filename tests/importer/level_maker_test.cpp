// The rules an imported level is chosen by: tile spacing and priority, sections from bar
// loudness, the tempo from beat spacing.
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

std::vector<importer::Bar> Bars(const std::vector<double>& db) {
  std::vector<importer::Bar> bars;
  for (size_t i = 0; i < db.size(); ++i) bars.push_back({2.0 * i, 2.0 * (i + 1), db[i]});
  return bars;
}

TEST(FindSections, LoudnessGivesCalmVerseBuildDropAndShortBlipsJoinTheirNeighbours) {
  struct Case {
    std::vector<double> db;
    std::vector<std::pair<SectionKind, size_t>> want;  // kind, bars
  };
  const std::vector<Case> cases = {
      // calm intro, verse, a two-bar climb, drop, calm outro
      {{-30, -30, -30, -30, -20, -20, -20, -20, -18, -16, -12, -12, -12, -12, -30, -30},
       {{SectionKind::Calm, 4}, {SectionKind::Verse, 4}, {SectionKind::Build, 2}, {SectionKind::Drop, 4}, {SectionKind::Calm, 2}}},
      // a one-bar dip inside a drop stays drop; a one-bar peak inside a verse stays verse
      {{-20, -20, -20, -12, -20, -20, -12, -12, -17, -12, -12, -12},
       {{SectionKind::Verse, 6}, {SectionKind::Drop, 6}}},
      // a flat song is one drop
      {{-12, -12, -12, -12, -12}, {{SectionKind::Drop, 5}}},
  };
  for (size_t k = 0; k < cases.size(); ++k) {
    auto sections = importer::FindSections(Bars(cases[k].db));
    ASSERT_EQ(sections.size(), cases[k].want.size()) << "case " << k;
    size_t bar = 0;
    for (size_t i = 0; i < sections.size(); ++i) {
      EXPECT_EQ(sections[i].kind, cases[k].want[i].first) << "case " << k << " section " << i;
      EXPECT_EQ(sections[i].bars, cases[k].want[i].second) << "case " << k << " section " << i;
      EXPECT_EQ(sections[i].firstBar, bar);
      EXPECT_DOUBLE_EQ(sections[i].start, 2.0 * bar);
      bar += sections[i].bars;
    }
  }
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
