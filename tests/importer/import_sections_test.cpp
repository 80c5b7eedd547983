// Sections and the demo of songs none of the shipped ones is: rendered here from their recipes,
// so the section finder is judged on music it was not tuned on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "importer/level_maker.h"
#include "importer/music_analysis.h"
#include "tests/importer/section_score.h"
#include "tools/songsynth/recipe.h"
#include "tools/songsynth/song_builder.h"

namespace {

TEST(ImportSections, UnseenSongsHaveTheirDropsFoundAndTheirDemoCutBeforeTheFirst) {
  // A first build two phrases long; a drop straight after a break, with no build; a verse
  // straight after a drop, a little quieter than it.
  for (const char* file : {"harbour_lights.json", "paper_comets.json", "signal_fires.json"}) {
    SCOPED_TRACE(file);
    auto recipe = songsynth::LoadRecipe(std::filesystem::path(TT_SOURCE_DIR) / "tests/importer" / file);
    auto song = songsynth::RenderSong(recipe);
    auto a = importer::Analyse(song.full.pcm);
    auto sections = importer::FindSections(a.bars);
    auto demo = importer::DemoExcerpt(a, sections);
    const double bar = 4 * recipe.BeatSeconds();
    auto score = tt::test::ScoreSections(song.composition.sections, sections, bar, demo.from);
    std::printf("%s: %s\n", recipe.title.c_str(), tt::test::Describe(score).c_str());
    for (const auto& s : sections) std::printf("  %-6s %6.1f-%6.1f\n", importer::SectionName(s.kind), s.start, s.end);
    EXPECT_EQ(score.dropStartsFound, score.dropStarts);
    EXPECT_GE(score.dropBarsCalledDrop, 0.8);
    EXPECT_LE(score.otherBarsCalledDrop, 0.1);
    EXPECT_GE(score.buildBarsCalledBuild, 0.75);
    // A few bars of lead-in, on a bar line, then 30-40 s.
    EXPECT_GT(score.demoLead, 0.5 * bar);
    EXPECT_LE(score.demoLead, 5 * bar);  // found bar lines may sit a beat off the true ones
    EXPECT_NEAR(std::remainder(demo.from - a.bars[1].start, a.beatSeconds * 4), 0, 0.01);
    EXPECT_GE(demo.to - demo.from, 30);
    EXPECT_LE(demo.to - demo.from, 40);
  }
}

}  // namespace
