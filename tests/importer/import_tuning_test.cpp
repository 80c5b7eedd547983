// The tuning harness of the onset detector and the tile rules (opt-in: TEMPOTRAIL_IMPORT_TUNING=1).
// Settings come from the environment — TH, MI, MG, SIL, METH (OnsetParams) and BBL, BMR, OBL, OMR,
// BR, GS, GD, GA (TileRules) — and each song prints its F, precision and recall, then per
// sixteenth of the bar the hits found / missed / placed where the composer put none (V=1 lists
// every miss; SECTIONS=1 adds the found sections against the composed ones, bar by bar).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "importer/audio_decoder.h"
#include "importer/level_maker.h"
#include "importer/music_analysis.h"
#include "tests/importer/onset_score.h"
#include "tests/importer/section_score.h"
#include "tests/importer/shipped_songs.h"

namespace {

// Reruns the import of the shipped songs with detector and tile settings taken from the
// environment, so values can be tried without rebuilding. Env supplies each number: an unset
// variable keeps the default already in the struct, while text that is not a number reads as 0.
// The same settings apply to all songs in a run, and the last line sums them up. Scores are
// printed and not judged; the test fails only if there was no song to score.
double Env(const char* name, double fallback) {
  const char* v = std::getenv(name);
  return v ? std::atof(v) : fallback;
}

// The window is 50 ms either way, as in the scoring below. Each time is looked up on its own, so
// one tile can answer for two hits that lie close together.
bool Near(const std::vector<double>& times, double t) {
  for (double u : times)
    if (std::fabs(u - t) <= 0.05) return true;
  return false;
}

TEST(ImportTuning, ScoresEveryShippedSongWithTheSettingsOfTheEnvironment) {
  if (!std::getenv("TEMPOTRAIL_IMPORT_TUNING")) GTEST_SKIP() << "set TEMPOTRAIL_IMPORT_TUNING=1 to tune";
  importer::OnsetParams op;
  op.threshold = Env("TH", op.threshold);
  op.minInterval = Env("MI", op.minInterval);
  op.mergeSeconds = Env("MG", op.mergeSeconds);
  op.silenceDb = Env("SIL", op.silenceDb);
  // Read directly because it is a name, and Env returns numbers.
  if (const char* m = std::getenv("METH")) op.method = m;
  importer::TileRules rules;
  rules.beatBelowLoudest = Env("BBL", rules.beatBelowLoudest);
  rules.beatMinRise = Env("BMR", rules.beatMinRise);
  rules.offBeatBelowLoudest = Env("OBL", rules.offBeatBelowLoudest);
  rules.offBeatMinRise = Env("OMR", rules.offBeatMinRise);
  rules.minWeightRise = Env("BR", rules.minWeightRise);
  rules.grooveShare = Env("GS", rules.grooveShare);
  rules.grooveSameDb = Env("GD", rules.grooveSameDb);
  rules.grooveAccentDb = Env("GA", rules.grooveAccentDb);
  double sum = 0, worst = 1;
  int songs = 0, meeting = 0;
  for (const auto& s : tt::test::ShippedFullVersions()) {
    auto a = importer::Analyse(importer::DecodeAudioBytes(s.ogg, s.name, 3600).pcm, op);
    auto x = importer::FullExcerpt(a);
    auto level = importer::MakeLevel(a, importer::FindSections(a.bars), x, "t", "a", rules);
    std::vector<double> found;
    for (const auto& t : level.tiles) found.push_back(t.time + x.from);
    auto score = tt::test::ScoreOnsets(s.tiles, found, 0.05);
    std::printf("%-22s F %.3f P %.3f R %.3f median %.1f ms tempo %.2f%%\n", s.name.c_str(), score.f, score.precision,
                score.recall, score.medianError * 1000, std::fabs(a.bpm / s.bpm - 1) * 100);
    // 15 / bpm is a quarter of a beat in seconds: at 120 BPM a sixteenth is 0.125 s and a bar 2 s.
    const double sixteenth = 15 / s.bpm, bar = 16 * sixteenth;
    // Bars are counted from time 0. The final modulo wraps a hit just before a bar line onto it:
    // 1.98 s at 120 BPM rounds to 16 and becomes 0.
    auto position = [&](double t) { return static_cast<int>(std::lround(std::fmod(t, bar) / sixteenth)) % 16; };
    std::map<int, int> hit, missed, extra;
    for (double t : s.tiles) {
      (Near(found, t) ? hit : missed)[position(t)]++;
      if (!Near(found, t) && std::getenv("V")) std::printf("  missed %.3f (bar %d, sixteenth %d)\n", t, static_cast<int>(t / bar), position(t));
    }
    for (double t : found)
      if (!Near(s.tiles, t)) extra[position(t)]++;
    std::printf("  ");
    // Looking up an absent position gives 0, and positions with no count at all are not printed.
    // "4:30/2/1" means 30 found, 2 missed and 1 extra on the second beat.
    for (int p = 0; p < 16; ++p)
      if (hit[p] + missed[p] + extra[p]) std::printf("%d:%d/%d/%d ", p, hit[p], missed[p], extra[p]);
    std::printf("\n");
    if (std::getenv("SECTIONS")) {
      auto truth = tt::test::ComposedSections(s.name);
      // Inside this block the name means the found sections and hides the tile times above.
      auto found = importer::FindSections(a.bars);
      std::printf("  %s\n", tt::test::Describe(tt::test::ScoreSections(truth, found, 240 / s.bpm, importer::DemoExcerpt(a, found).from)).c_str());
      for (const auto& b : a.bars) {
        // The bar's middle decides its section, so a bar line slightly off the composed one does
        // not shift the bar into its neighbour.
        const double mid = (b.start + b.end) / 2;
        const char* want = "-";
        for (const auto& t : truth)
          if (mid >= t.start && mid < t.end) want = songsynth::SectionName(t.kind);
        const char* got = "-";
        for (const auto& f : found)
          if (mid >= f.start && mid < f.end) got = importer::SectionName(f.kind);
        std::printf("  %6.1f %-6s %-6s E %6.1f L %6.1f n %2d\n", b.start, want, got, b.energyDb, b.lowDb, b.onsets);
      }
    }
    // The comparison adds 1 for each song at F 0.9 or more, the floor the quality test sets per
    // song.
    sum += score.f, worst = std::min(worst, score.f), ++songs, meeting += score.f >= 0.9;
  }
  // Also keeps the mean below from dividing by zero.
  ASSERT_GT(songs, 0);
  std::printf("mean F %.3f, worst %.3f, %d of %d songs at 0.9 or more\n", sum / songs, worst, meeting, songs);
}

}  // namespace
