// The importer against our own songs: given only a shipped package's audio, it must find the
// tempo and place its tiles on the hits the composer chose (the package's own onset text).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "importer/audio_decoder.h"
#include "importer/level_maker.h"
#include "importer/music_analysis.h"
#include "tests/importer/onset_score.h"
#include "tests/importer/section_score.h"
#include "tests/importer/shipped_songs.h"
#include "tests/tools/song_checks.h"

namespace {

// Takes the importer's stages one at a time over the decoded audio of each shipped song: analysis,
// sections, full excerpt, level. The tiles are then scored against the song's own and the sections
// against its composed ones. Limits inside the loop hold for every song, and the means after it
// have stricter limits of their own. Unreadable onset text or a missing recipe ends the test at
// that song, so the summary appears only when all songs got through.
TEST(ImportQuality, TilesFollowTheComposedHitsOfEveryShippedSong) {
  auto songs = tt::test::ShippedFullVersions();
  ASSERT_GE(songs.size(), 3u) << "the shipped songs are built with the tests";
  std::printf("%-28s %6s %6s %6s %8s %9s %7s\n", "song", "F", "P", "R", "median", "tempo", "tiles");
  // The worst F starts at 1 because it is lowered by min; the worst errors start at 0 because they
  // are raised by max.
  double worstF = 1, worstMedian = 0, worstTempo = 0, sumF = 0, sumDropShare = 0;
  for (const auto& s : songs) {
    auto audio = importer::DecodeAudioBytes(s.ogg, s.name, 3600);
    auto a = importer::Analyse(audio.pcm);
    auto sections = importer::FindSections(a.bars);
    auto x = importer::FullExcerpt(a);
    auto level = importer::MakeLevel(a, sections, x, "t", "a");
    auto read = tt::test::ReadOnsetText(songsynth::OnsetText(level));
    ASSERT_TRUE(read.error.empty()) << s.name << ": " << read.error;
    EXPECT_EQ(tt::test::LevelRuleBreaches(*read.level), std::vector<std::string>{}) << s.name;
    std::vector<double> found;
    // Tile times count from the excerpt's start, so x.from brings them back to the time of the
    // song's audio, where the composed tiles lie.
    for (const auto& t : level.tiles) found.push_back(t.time + x.from);
    auto score = tt::test::ScoreOnsets(s.tiles, found, 0.05);
    // A relative error: half the true tempo gives 0.5 and double gives 1, so both fail the 0.01
    // limit.
    double tempoError = std::fabs(a.bpm / s.bpm - 1);
    auto truth = tt::test::ComposedSections(s.name);
    ASSERT_FALSE(truth.empty()) << s.name << " has no recipe";
    // 240 / bpm is a bar of four beats in seconds: 2 s at 120 BPM.
    auto parts = tt::test::ScoreSections(truth, sections, 240 / s.bpm, importer::DemoExcerpt(a, sections).from);
    std::printf("%-28s %6.3f %6.3f %6.3f %6.1fms %8.2f%% %7zu  %s\n", s.name.c_str(), score.f, score.precision, score.recall,
                score.medianError * 1000, tempoError * 100, found.size(), tt::test::Describe(parts).c_str());
    sumDropShare += parts.dropBarsCalledDrop;
    EXPECT_EQ(parts.dropStartsFound, parts.dropStarts) << s.name << ": a drop start more than a bar from a found one";
    EXPECT_GE(parts.dropBarsCalledDrop, 0.9) << s.name;
    EXPECT_LE(parts.otherBarsCalledDrop, 0.05) << s.name;
    EXPECT_GE(parts.buildBarsCalledBuild, 0.75) << s.name;
    EXPECT_GT(parts.demoLead, 0) << s.name << ": the demo starts after the first drop";
    EXPECT_LE(parts.demoLead, 16) << s.name << ": the demo starts long before the first drop";
    worstF = std::min(worstF, score.f);
    sumF += score.f;
    worstMedian = std::max(worstMedian, score.medianError);
    worstTempo = std::max(worstTempo, tempoError);
    EXPECT_GE(score.f, 0.9) << s.name;
    EXPECT_LE(score.medianError, 0.010) << s.name;
    EXPECT_LE(tempoError, 0.01) << s.name;
  }
  std::printf("mean F %.3f; worst: F %.3f, median error %.1f ms, tempo error %.2f%%\n", sumF / songs.size(), worstF,
              worstMedian * 1000, worstTempo * 100);
  EXPECT_GE(sumF / static_cast<double>(songs.size()), 0.94);
  std::printf("mean share of the drops found as drops %.2f\n", sumDropShare / static_cast<double>(songs.size()));
  EXPECT_GE(sumDropShare / static_cast<double>(songs.size()), 0.95);
}

}  // namespace
