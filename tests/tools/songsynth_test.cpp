// songsynth on a short song: its levels as the game reads them, tiles on the hits heard in the
// audio, fades, headroom, byte-identical rebuilds, packages, and refused recipes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/assets/asset_bundle.h"
#include "engine/audio/audio_decoder.h"
#include "tests/tools/song_checks.h"
#include "tests/support/test_packages.h"
#include "tests/support/test_world.h"
#include "tools/songsynth/recipe.h"
#include "tools/songsynth/song_builder.h"
#include "tools/songsynth/vorbis_encoder.h"

namespace {

using songsynth::SongVersion;
using tt::test::ShortSong;

// Holds a reference into the shared short song, so looping over the versions copies no audio. The
// song has to outlive it.
struct NamedVersion {
  const char* name;
  const SongVersion& version;
};

// Both versions, so each test that loops over them checks the full song and the demo by the same
// rules.
std::vector<NamedVersion> Versions() { return {{"full", ShortSong().full}, {"demo", ShortSong().demo}}; }

// Root mean square over both channels between two times in seconds: the mean of the squared left
// and right samples is averaged over the frames, then the root is taken. A constant 0.5 in both
// channels gives 0.5. The end is clamped to the audio, and an empty window gives 0 instead of
// dividing by zero.
double Rms(const songsynth::StereoPcm& pcm, double from, double to) {
  size_t a = static_cast<size_t>(from * pcm.sampleRate), b = std::min(pcm.Frames(), static_cast<size_t>(to * pcm.sampleRate));
  double e = 0;
  for (size_t i = a; i < b; ++i) e += 0.5 * (pcm.left[i] * pcm.left[i] + pcm.right[i] * pcm.right[i]);
  return b > a ? std::sqrt(e / static_cast<double>(b - a)) : 0;
}

TEST(SongSynth, LevelsPassThePlayabilityCheckAndOurLevelRules) {
  for (const auto& [name, v] : Versions()) {
    SCOPED_TRACE(name);
    auto read = tt::test::ReadOnsetText(v.onsetText);
    // Has to stop the test here, as the level is dereferenced below and a failed reading brings
    // only the error.
    ASSERT_TRUE(read.error.empty()) << read.error;
    EXPECT_EQ(read.level->TileCount(), static_cast<int>(v.level.tiles.size()) + 1);  // plus the start tile
    for (const auto& breach : tt::test::LevelRuleBreaches(*read.level)) ADD_FAILURE() << breach;
    EXPECT_FLOAT_EQ(read.level->RawData->Bpm(), 120.0f);
    // The run must last as long as the audio, to within a millisecond.
    EXPECT_NEAR(read.level->RawData->RunDuration(), v.pcm.Seconds(), 1e-3);
  }
  const auto& demo = ShortSong().demo;
  EXPECT_GE(demo.pcm.Seconds(), 30.0);
  EXPECT_LE(demo.pcm.Seconds(), 40.0);
}

// A hit is a jump of at least 4 dB in millisecond energy (a sixteenth-note snare roll rises about
// 5 dB over its own tail; clear hits 10 dB and more), found within 3 ms of the tile.
constexpr double kHitDb = 4, kHitMs = 3;

// Looks for the sharpest energy rise near each tile and asks for it to be both close and strong
// enough. A second search off the beat guards against a detector that would find a hit anywhere.
TEST(SongSynth, TileTimesCoincideWithTheDrumHitsOfTheRenderedAudio) {
  for (const auto& [name, v] : Versions()) {
    SCOPED_TRACE(name);
    int misses = 0, shiftedMatches = 0;
    // The weakest rise starts far above any real one, so the first tile replaces it.
    double worstMs = 0, weakestDb = 1e9;
    for (const auto& tile : v.level.tiles) {
      auto rise = tt::test::SharpestRise(v.pcm, tile.time);
      double ms = std::fabs(rise.time - tile.time) * 1000;
      worstMs = std::max(worstMs, ms);
      weakestDb = std::min(weakestDb, rise.db);
      if (ms > kHitMs || rise.db < kHitDb) {
        // Every miss is counted but only the first five are reported, so a shifted level does not
        // flood the output.
        if (++misses <= 5) ADD_FAILURE() << "no hit at " << tile.time << " s: sharpest rise " << rise.db << " dB at " << rise.time;
      }
      // The same search 37 ms off the beat finds no hit there: the check can tell.
      double off = tile.time + 0.037;
      // The default window is 20 ms each way, so this search covers 17 to 57 ms after the tile.
      // The tile's own hit is out of reach, and so is a sixteenth note later, which at 120 BPM
      // comes after 125 ms.
      auto shifted = tt::test::SharpestRise(v.pcm, off);
      if (std::fabs(shifted.time - off) * 1000 <= kHitMs && shifted.db >= kHitDb) ++shiftedMatches;
    }
    EXPECT_EQ(misses, 0);
    // A few chance matches are allowed, as other notes may fall there: with 200 tiles, up to 19
    // pass.
    EXPECT_LT(shiftedMatches, static_cast<int>(v.level.tiles.size()) / 10);
    std::printf("  %s: %zu tiles, worst offset %.1f ms, weakest hit %.1f dB, %d hits 37 ms off the beat\n", name,
                v.level.tiles.size(), worstMs, weakestDb, shiftedMatches);
  }
}

// The song range splits the audio into a lead-in up to timestamp, the song for length seconds and
// a tail of endStopLength. The levels inside each part are compared with the song's own loudness,
// so the test does not depend on the mix.
TEST(SongSynth, AudioFadesAreTheOnesTheSongRangeDescribes) {
  for (const auto& [name, v] : Versions()) {
    SCOPED_TRACE(name);
    const auto& r = v.level.songRange;
    double end = v.pcm.Seconds();
    EXPECT_NEAR(r.timestamp + r.length + r.endStopLength, end, 1e-3);
    double full = Rms(v.pcm, r.timestamp, r.timestamp + 1.0);
    // The reference must be audible first; the 5 percent limit below means nothing against
    // silence.
    ASSERT_GT(full, 0.01);
    EXPECT_LT(Rms(v.pcm, 0, 0.01), full * 0.05) << "the audio starts from silence";
    // The lead-in must be quieter a quarter of the way in than at three quarters. The tiny margin
    // lets two equally silent windows pass.
    EXPECT_LT(Rms(v.pcm, r.timestamp * 0.25, r.timestamp * 0.3), Rms(v.pcm, r.timestamp * 0.75, r.timestamp * 0.8) + 1e-9);
    EXPECT_LT(Rms(v.pcm, end - 0.01, end), 1e-3) << "the audio ends in silence";
    double fadeMid = r.timestamp + r.length + r.endStopLength * 0.5;
    // Compares 0.2 seconds from the middle of the tail with the last 0.6 seconds before it.
    EXPECT_LT(Rms(v.pcm, fadeMid, fadeMid + 0.2), Rms(v.pcm, r.timestamp + r.length - 0.6, r.timestamp + r.length));
  }
}

TEST(SongSynth, MixKeepsHeadroomBeforeAndAfterEncoding) {
  for (const auto& [name, v] : Versions()) {
    SCOPED_TRACE(name);
    // The small margin allows for float rounding.
    EXPECT_LE(v.pcm.Peak(), songsynth::kPeakTarget + 1e-4f);
    EXPECT_GT(v.pcm.Peak(), 0.5f) << "mastered up to a sensible level";
    // Vorbis is lossy, so decoded samples can overshoot the ones that went in. The ceiling is
    // therefore checked on the decoded clip and not on the mix.
    std::string ogg = songsynth::EncodeOggVorbisBelow(v.pcm, {"Test Song", "Tests"}, 1234, songsynth::kEncodedPeakCeiling);
    std::string error;
    auto clip = engine::DecodeAudio("test", ogg, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->sampleRate(), songsynth::kSampleRate);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_NEAR(static_cast<double>(clip->frames()), static_cast<double>(v.pcm.Frames()), 2.0);
    float peak = 0;
    for (float s : clip->samples()) peak = std::max(peak, std::fabs(s));
    EXPECT_LE(peak, songsynth::kEncodedPeakCeiling) << "the decoded song comes too near full scale";
    // A lower bound as well, so that the ceiling cannot be met by simply making the song very
    // quiet.
    EXPECT_GT(peak, 0.6f);
  }
}

// One package is written from a fresh rendering and the other from the shared song, so anything
// unstable in rendering, encoding or packing shows up as a difference.
TEST(SongSynth, SameRecipeGivesByteIdenticalPackagesAndSeedsMatter) {
  auto recipe = songsynth::ParseRecipe(tt::test::ShortRecipeJson());
  tt::test::TempDir a, b;
  songsynth::WritePackages(recipe, songsynth::RenderSong(recipe), a.path(), songsynth::PackageNaming::Builtin);
  songsynth::WritePackages(recipe, ShortSong(), b.path(), songsynth::PackageNaming::Builtin);
  for (const char* file : {"Test Song", "Test Song - demo"}) {
    auto first = tt::test::ReadFile(a.path() / file), second = tt::test::ReadFile(b.path() / file);
    // Two empty reads would compare equal, so each file must have content before the comparison
    // counts.
    ASSERT_FALSE(first.empty()) << file;
    EXPECT_TRUE(first == second) << file << " differs between two builds";
  }
  auto other = songsynth::RenderSong(songsynth::ParseRecipe(tt::test::ShortRecipeJson(8)));
  EXPECT_NE(other.full.pcm.left, ShortSong().full.pcm.left) << "a different seed composes a different song";
}

// The naming changes only the file name: the entries inside keep the plain song name, without the
// extra ".txt" of the server form. Both forms can share one folder because their file names
// differ.
TEST(SongSynth, PackagesHoldStoredAudioAndTheOnsetTextUnderTheirNames) {
  auto recipe = songsynth::ParseRecipe(tt::test::ShortRecipeJson());
  tt::test::TempDir dir;
  struct Case {
    songsynth::PackageNaming naming;
    const char* full;
    const char* demo;
  };
  for (const Case& c : {Case{songsynth::PackageNaming::Builtin, "Test Song", "Test Song - demo"},
                        Case{songsynth::PackageNaming::Server, "Test Song.txt", "Test Song - demo.txt"}}) {
    songsynth::WritePackages(recipe, ShortSong(), dir.path(), c.naming);
    for (auto [file, version] : {std::pair{c.full, &ShortSong().full}, std::pair{c.demo, &ShortSong().demo}}) {
      SCOPED_TRACE(file);
      auto zip = tt::test::ReadZip(dir.path() / file);
      ASSERT_TRUE(zip.error.empty()) << zip.error;
      // The pointer tells which version this is, as the file name differs between the namings.
      std::string base = version == &ShortSong().full ? "Test Song" : "Test Song - demo";
      ASSERT_EQ(zip.bytes.size(), 2u);
      EXPECT_EQ(zip.bytes[base + ".txt"], version->onsetText);
      EXPECT_EQ(zip.stored, std::vector<std::string>{base + ".ogg"}) << "audio stored, text compressed";
      std::string error;
      // Finally the game's own loader has to accept the same bytes.
      EXPECT_TRUE(engine::AssetBundle::OpenFromMemory(file, tt::test::ReadFile(dir.path() / file), error)) << error;
    }
  }
}

// Each broken recipe but the first is the valid one with a single text replaced, so the reported
// reason can only come from that change.
TEST(SongSynth, MalformedRecipesAreRefusedWithTheReason) {
  auto with = [](const std::string& from, const std::string& to) {
    std::string json = tt::test::ShortRecipeJson();
    size_t at = json.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // Only the first occurrence is replaced. A text that is not in the recipe is reported above,
    // before replace throws out_of_range for the position npos.
    return json.replace(at, from.size(), to);
  };
  struct Case {
    std::string json;
    const char* reason;
  } cases[] = {
      {"[1, 2]", "not a JSON object"},
      {with("\"A minor\"", "\"H minor\""), "bad key"},
      {with("\"A minor\"", "\"A dorian\""), "major"},
      {with("\"VI\"", "\"VIII\""), "bad chord"},
      {with("[\"drop\", 4]", "[\"verse\", 4]"), "at least one drop"},
      {with("[\"break\", 2]", "[\"bridge\", 2]"), "unknown section"},
      {with("\"Test Song\"", "\"../Test\""), "slash"},
      {with("\"tempo\": 120", "\"tempo\": 20"), "tempo"},
      {with("\"bright\"", "\"grumpy\""), "unknown mood"},
      {with("\"seed\": ", "\"seeds\": "), "missing \"seed\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    try {
      songsynth::ParseRecipe(c.json);
      // Reached only when ParseRecipe returns normally. An exception that is not a runtime_error
      // passes the catch below and fails the test too.
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

}  // namespace
