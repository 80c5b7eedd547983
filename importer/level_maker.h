#pragma once
// LevelMaker: the level of an imported song, chosen the way our composed songs choose theirs —
// tiles on the beats the music stresses first, then strong off-beat hits where they fit; colour
// changes at section starts, moving tiles in calm sections, drop tiles on the phrase heads of
// drops, highlights over drops, switches shaped by the sections and the fades of the version.
#include <string>
#include <vector>

#include "importer/music_analysis.h"
#include "tools/songsynth/onset_level.h"

namespace importer {

enum class SectionKind { Calm, Verse, Build, Drop };
const char* SectionName(SectionKind kind);

struct Section {
  SectionKind kind;
  size_t firstBar = 0, bars = 0;  // in MusicAnalysis::bars
  double start = 0, end = 0;      // seconds
};

// Sections on four-bar phrase lines, judged against the song's own loud phrases: a phrase that
// climbs, or drops its low end in its last bar, right before the loudest part is a build; the
// loudest tier and what follows a build are drops; far under them is calm, the rest verses.
std::vector<Section> FindSections(const std::vector<Bar>& bars);

struct TileCandidate {
  double time;
  bool onBeat;  // within a few hundredths of a second of a beat
  bool strong;  // hits hard compared with the music around it
  // Off the beat and off the song's off-beat eighth too (swung or straight): a sixteenth, whose
  // tile waits until the eighths have theirs.
  bool sixteenth = false;
};
// When a hit is strong, in dB: its loudness at most so far under the loudest hits around it, and
// its rise over what came just before it at least so much. Hits off the beat must come closer to
// the loudest (tuned on our own songs, where plain off-beat kicks are as loud as accents).
struct TileRules {
  double beatBelowLoudest = 6.0, beatMinRise = 3.0;
  double offBeatBelowLoudest = 4.0, offBeatMinRise = 3.0;
  // A strong hit has weight too: it rises in the lows or in a drum's body, not in the hats
  // alone (nor in a melody's highs).
  double minWeightRise = 1.0;
  // Off-beat hits at a place of the bar that this share of the bars around them hit (bars
  // within grooveSameDb of their own bar's loudness), in bars whose every beat is hit as well,
  // keep the groove's time and are not strong (share 0: off) — unless they are played
  // grooveAccentDb harder than the quietest of them.
  double grooveShare = 0.75, grooveSameDb = 2.0, grooveAccentDb = 2.0;
};

// Which onsets may carry a tile, and how.
std::vector<TileCandidate> TileCandidates(const MusicAnalysis& analysis, const TileRules& rules = {});

// Tiles in [first, last]: strong hits on the beat, then strong off-beat eighths, then strong
// sixteenths, never closer than songsynth::kMinTileGap and never more than kMaxTilesPerSecond in
// any second; a stretch of more than two bars without a tile gets the beats that have any hit on
// them. Ascending.
std::vector<double> ChooseTiles(const std::vector<TileCandidate>& candidates, double beatSeconds, double first, double last);

// The demo: about 32 s on bar lines, from a few bars before the first drop.
songsynth::Excerpt DemoExcerpt(const MusicAnalysis& analysis, const std::vector<Section>& sections);
// The whole song from its first sound to its last, with short fades.
songsynth::Excerpt FullExcerpt(const SoundSpan& sound);
songsynth::Excerpt FullExcerpt(const MusicAnalysis& analysis);

// The level of one version; times are seconds from the excerpt's start.
songsynth::OnsetLevel MakeLevel(const MusicAnalysis& analysis, const std::vector<Section>& sections,
                                const songsynth::Excerpt& excerpt, const std::string& title, const std::string& author,
                                const TileRules& rules = {});

}  // namespace importer
