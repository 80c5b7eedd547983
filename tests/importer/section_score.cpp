/*
 * Scores section labels by time overlap rather than by section count, so one long wrong label
 * costs more than several short ones. ComposedSections supplies the truth by composing a recipe
 * again, ScoreSections compares it with the found sections, and Describe prints the result. The
 * truth must be in time order, since the first drop and the song's end are read from its position
 * in the list.
 */
#include "tests/importer/section_score.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "tools/songsynth/composer.h"
#include "tools/songsynth/recipe.h"

namespace tt::test {

SectionScore ScoreSections(const std::vector<songsynth::Section>& truth, const std::vector<importer::Section>& found,
                           double barSeconds, double demoFrom) {
  SectionScore s;
  double firstDrop = -1;
  for (const auto& t : truth) {
    if (t.kind != songsynth::SectionKind::Drop) continue;
    if (firstDrop < 0) firstDrop = t.start;
    ++s.dropStarts;
    bool hit = std::any_of(found.begin(), found.end(), [&](const importer::Section& f) {
      return f.kind == importer::SectionKind::Drop && std::fabs(f.start - t.start) <= barSeconds;
    });
    // A found drop isn't used up by a match, so one can serve two true drops that both start
    // within barSeconds of it.
    s.dropStartsFound += hit;
  }
  // Overlap in seconds between the true drops and the found ones.
  double dropTime = 0, otherTime = 0, dropAsDrop = 0, otherAsDrop = 0;
  const double end = truth.empty() ? 0 : truth.back().end;
  for (const auto& t : truth) (t.kind == songsynth::SectionKind::Drop ? dropTime : otherTime) += t.end - t.start;
  for (const auto& f : found) {
    if (f.kind != importer::SectionKind::Drop) continue;
    double inDrops = 0;
    for (const auto& t : truth)
      if (t.kind == songsynth::SectionKind::Drop) inDrops += std::max(0.0, std::min(f.end, t.end) - std::max(f.start, t.start));
    dropAsDrop += inDrops;
    // Time past the true end is cut off. With a true drop at 60-80 and the end at 100, a drop
    // found at 70-110 adds 10 to dropAsDrop and 100 - 70 - 10 = 20 here.
    otherAsDrop += std::max(0.0, std::min(f.end, end) - f.start - inDrops);
  }
  double buildTime = 0, buildAsBuild = 0;
  for (const auto& t : truth) {
    if (t.kind != songsynth::SectionKind::Build) continue;
    buildTime += t.end - t.start;
    for (const auto& f : found)
      if (f.kind == importer::SectionKind::Build) buildAsBuild += std::max(0.0, std::min(f.end, t.end) - std::max(f.start, t.start));
  }
  s.buildBarsCalledBuild = buildTime > 0 ? buildAsBuild / buildTime : 0;
  s.dropBarsCalledDrop = dropTime > 0 ? dropAsDrop / dropTime : 0;
  s.otherBarsCalledDrop = otherTime > 0 ? otherAsDrop / otherTime : 0;
  s.demoLead = firstDrop - demoFrom;
  return s;
}

std::vector<songsynth::Section> ComposedSections(const std::string& songId) {
  namespace fs = std::filesystem;
  for (const auto& e : fs::directory_iterator(fs::path(TT_SOURCE_DIR) / "tools/songsynth/recipes")) {
    auto recipe = songsynth::LoadRecipe(e.path());
    // Matches the id inside the recipe, not its file name.
    if (recipe.id == songId) return songsynth::Compose(recipe).sections;
  }
  return {};
}

std::string Describe(const SectionScore& s) {
  char line[200];
  std::snprintf(line, sizeof line, "drops %d/%d, drop time as drop %.2f, other time as drop %.2f, build time as build %.2f, demo %.1f s before the first drop",
                s.dropStartsFound, s.dropStarts, s.dropBarsCalledDrop, s.otherBarsCalledDrop, s.buildBarsCalledBuild, s.demoLead);
  return line;
}

}  // namespace tt::test
