#pragma once
// How well found sections match a composed song's own: whether each true drop start has a found
// drop start within a bar, how many of the true drop bars are called drop (and how many bars
// called drop are not), how many of the build bars are called build, and where the demo starts against the first true drop.
#include <string>
#include <vector>

#include "importer/level_maker.h"
#include "tools/songsynth/composition.h"

namespace tt::test {

struct SectionScore {
  int dropStarts = 0, dropStartsFound = 0;
  double dropBarsCalledDrop = 0;   // share of the true drop time labelled drop
  double otherBarsCalledDrop = 0;  // share of the rest labelled drop
  double buildBarsCalledBuild = 0;  // share of the true build time labelled build
  double demoLead = 0;             // seconds from the demo's start to the first true drop
};

SectionScore ScoreSections(const std::vector<songsynth::Section>& truth, const std::vector<importer::Section>& found,
                           double barSeconds, double demoFrom);

// The composed sections of a shipped song, from its recipe (none when no recipe has its id).
std::vector<songsynth::Section> ComposedSections(const std::string& songId);

// The score on one line.
std::string Describe(const SectionScore& s);

}  // namespace tt::test
