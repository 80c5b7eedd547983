// Whole imports of audio made here: a rendered song in every format we read, a click track with
// known times, a tempo change, bad files, and the library that keeps one entry per content.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <fstream>

#include "importer/audio_decoder.h"
#include "importer/loudness.h"
#include "importer/song_importer.h"
#include "importer/song_library.h"
#include "level/onset_raw_data.h"
#include "tests/importer/onset_score.h"
#include "tests/support/test_world.h"
#include "tests/tools/song_checks.h"

namespace {

namespace fs = std::filesystem;
using importer::ImportError;
using importer::ImportRequest;
using songsynth::StereoPcm;

// Audio rendered or synthesised here is written to a temporary folder, imported as a user's file
// would be, and the result is compared with hit times known beforehand. WriteAudio makes the input
// files, and TileTimes puts the resulting tiles on the input's clock so that they can be scored.
// The onset text is read back through the game's own data reader rather than taken from the level
// in memory. Later tests feed in files that must be refused, and check what the library leaves on
// disk after adding, replacing, removing and failing. A failed ASSERT in a helper ends that
// helper, not the test that called it.
void WriteAudio(const fs::path& path, const StereoPcm& pcm, int format, int channels = 2) {
  SF_INFO info{};
  info.samplerate = pcm.sampleRate;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  // In chunks: libsndfile's Vorbis writer fails on long single writes.
  std::vector<float> frames;
  // The last chunk is whatever remains: 10000 frames go out as 4096, 4096 and 1808.
  for (size_t at = 0; at < pcm.Frames(); at += 4096) {
    frames.clear();
    const size_t end = std::min(pcm.Frames(), at + 4096);
    for (size_t i = at; i < end; ++i) {
      // Mono is the mean of the two sides, so it cannot exceed the louder one, and equal sides
      // come out unchanged.
      if (channels == 1) frames.push_back(0.5f * (pcm.left[i] + pcm.right[i]));
      else frames.push_back(pcm.left[i]), frames.push_back(pcm.right[i]);
    }
    // The call counts frames, not floats: a full stereo chunk holds 8192 floats and must return
    // 4096.
    ASSERT_EQ(sf_writef_float(f, frames.data(), static_cast<sf_count_t>(end - at)), static_cast<sf_count_t>(end - at));
  }
  // Closing completes the file, so it has to happen before anything reads it back.
  sf_close(f);
}

StereoPcm Silence(double seconds, int rate = 44100) {
  StereoPcm pcm;
  pcm.sampleRate = rate;
  // Zero seconds gives a clip with a sample rate and no frames, which callers then fill with
  // push_back.
  pcm.left.assign(static_cast<size_t>(seconds * rate), 0.0f);
  pcm.right = pcm.left;
  return pcm;
}

// Short noise bursts with a fast decay at the given times, louder on every fourth.
StereoPcm Clicks(const std::vector<double>& times, double seconds) {
  StereoPcm pcm = Silence(seconds);
  uint32_t seed = 1;
  for (size_t k = 0; k < times.size(); ++k) {
    size_t at = static_cast<size_t>(times[k] * pcm.sampleRate);
    // Clicks 0, 4, 8 and so on get the higher gain, like the first beat of a bar of four.
    float gain = k % 4 == 0 ? 0.8f : 0.6f;
    // A burst lasts 2000 frames, about 45 ms at 44.1 kHz, far less than the 0.4 s between the
    // closest clicks used here, so bursts do not overlap. One near the end is cut at the last
    // frame.
    for (size_t i = 0; i < 2000 && at + i < pcm.Frames(); ++i) {
      // A linear congruential generator that relies on unsigned wrap-around. The fixed seed gives
      // the same noise, and so the same test input, on every run.
      seed = seed * 1664525u + 1013904223u;
      // The shift leaves 24 bits; dividing by 2^23 gives 0 to just under 2, and subtracting 1
      // centres the noise on zero.
      float noise = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
      // The level falls to 37% after 300 frames, about 7 ms, and to roughly 0.1% by frame 2000, so
      // the cut-off makes no audible step.
      float v = gain * noise * std::exp(-static_cast<float>(i) / 300.0f);
      pcm.left[at + i] += v, pcm.right[at + i] += v;
    }
  }
  return pcm;
}

// A tile at 2.0 in an excerpt that starts at 3.0 is reported at 5.0, its place in the imported
// file.
std::vector<double> TileTimes(const importer::ImportedVersion& v) {
  std::vector<double> out;
  for (const auto& t : v.level.tiles) out.push_back(t.time + v.excerpt.from);
  return out;
}

// Checks both versions of an import: the written text must parse, break no level rule, and have
// audio beside it.
void ExpectGoodLevels(const importer::ImportedSong& song) {
  for (const auto* v : {&song.full, &song.demo}) {
    auto read = tt::test::ReadOnsetText(v->onsetText);
    ASSERT_TRUE(read.error.empty()) << read.error;
    EXPECT_EQ(tt::test::LevelRuleBreaches(*read.level), std::vector<std::string>{});
    EXPECT_FALSE(v->ogg.empty());
  }
}

TEST(Import, ARenderedSongInEveryFormatBecomesALevelOnItsHits) {
  const auto& song = tt::test::ShortSong();
  std::vector<double> truth;
  for (const auto& t : song.full.level.tiles) truth.push_back(t.time);
  struct Case {
    const char* file;
    int format, channels;
  };
  // The FLAC case is written as mono, so the channel count is put to the test along with the
  // format.
  for (const Case& c : {Case{"song.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2}, Case{"mono 24-bit.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 1},
                        Case{"song.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2}}) {
    SCOPED_TRACE(c.file);
    tt::test::TempDir dir;
    WriteAudio(dir.path() / c.file, song.full.pcm, c.format, c.channels);
    // The empty strings leave title and author to the importer; 3600 is the longest length
    // accepted, in seconds.
    auto imported = importer::ImportSong({dir.path() / c.file, "", "", 3600, {}});
    EXPECT_NEAR(imported.analysis.bpm, 120, 1.2);
    ExpectGoodLevels(imported);
    // Encoders add a few milliseconds of delay; the window allows for it.
    auto score = tt::test::ScoreOnsets(truth, TileTimes(imported.full), 0.05);
    EXPECT_GE(score.f, 0.75) << "precision " << score.precision << " recall " << score.recall;
    EXPECT_LE(score.medianError, 0.03);
    // A mono input must give a mono package, not one widened to stereo.
    EXPECT_EQ(importer::DecodeAudioBytes(imported.full.ogg, "full", 3600).channels, c.channels);
    EXPECT_GE(imported.demo.excerpt.to - imported.demo.excerpt.from, 20.0);
    EXPECT_LE(imported.demo.excerpt.to - imported.demo.excerpt.from, 40.0);
  }
}

// Binary mode keeps the bytes as they are on disk, which the byte-for-byte comparison below
// depends on.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An Ogg Vorbis file the game can bring to our loudness itself (by turning it down) is packaged as
// it is, its level timed from the file's start; one that must be turned up, or that holds seconds
// of silence the package would keep, is coded again like any other file.
TEST(Import, OggVorbisIsKeptAsItIsWhenTheSongRangeCanTurnItDown) {
  const auto& song = tt::test::ShortSong();
  std::vector<double> truth;
  for (const auto& t : song.full.level.tiles) truth.push_back(t.time);
  struct Case {
    const char* name;
    float gain;
    double leadSeconds;
    bool kept;
  };
  // The loud copy needs turning down and is kept; the quiet one needs turning up; the last is loud
  // enough to keep but begins with 3 s of silence.
  for (const Case& c : {Case{"loud", 1.3f, 0, true}, Case{"quiet", 0.2f, 0, false}, Case{"late start", 1.3f, 3, false}}) {
    SCOPED_TRACE(c.name);
    // With no lead this is empty and the song starts at frame 0; with 3 s the song is appended
    // after 132300 zero frames.
    StereoPcm pcm = Silence(c.leadSeconds);
    for (size_t i = 0; i < song.full.pcm.Frames(); ++i) {
      pcm.left.push_back(song.full.pcm.left[i] * c.gain);
      pcm.right.push_back(song.full.pcm.right[i] * c.gain);
    }
    tt::test::TempDir dir;
    const fs::path file = dir.path() / "song.ogg";
    WriteAudio(file, pcm, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    auto imported = importer::ImportSong({file, "", "", 3600, {}});
    ExpectGoodLevels(imported);
    auto read = tt::test::ReadOnsetText(imported.full.onsetText);
    ASSERT_TRUE(read.error.empty()) << read.error;
    const double volume = read.level->DataSongRange->scaleVolume;
    // Comparing the equality with the flag tests both directions: kept files match byte for byte,
    // and the others must differ.
    EXPECT_EQ(imported.full.ogg == ReadFile(file), c.kept);
    if (c.kept) {
      EXPECT_LT(imported.gainDb, 0);
      // Decibels to an amplitude factor: -6 dB is about 0.50. The kept file's samples are
      // untouched, so the level has to carry the gain.
      EXPECT_NEAR(volume, std::pow(10, imported.gainDb / 20), 1e-3);
      EXPECT_EQ(imported.full.excerpt.from, 0);
    } else {
      // The gain is already in the newly coded samples, so scaling again in the level would apply
      // it twice.
      EXPECT_EQ(volume, 1);
    }
    // A hit at 1.0 s is expected at 4.0 s behind a 3 s lead. TileTimes adds the excerpt's start,
    // so the comparison holds even when the silence is trimmed away.
    auto shifted = truth;
    for (double& t : shifted) t += c.leadSeconds;
    auto score = tt::test::ScoreOnsets(shifted, TileTimes(imported.full), 0.05);
    EXPECT_GE(score.f, 0.75) << "precision " << score.precision << " recall " << score.recall;
  }
}

// Both versions are coded turned up by the normalising gain, under the package ceiling, their
// fades at the excerpt's ends and as long as it.
TEST(Import, EncodedVersionsAreTurnedUpFadedAndUnderTheCeiling) {
  // From the middle of a bar of the verse on, so both fades have music to shape.
  const StereoPcm& song = tt::test::ShortSong().full.pcm;
  // Takes the song's own rate, as the samples are copied over without resampling.
  StereoPcm quiet = Silence(0, song.sampleRate);
  for (size_t i = static_cast<size_t>(5.3 * song.sampleRate); i < song.Frames(); ++i)
    quiet.left.push_back(0.5f * song.left[i]), quiet.right.push_back(0.5f * song.right[i]);
  tt::test::TempDir dir;
  // Float samples keep the halved signal exact, so the loudness measured in memory below is also
  // that of the file.
  WriteAudio(dir.path() / "quiet.wav", quiet, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  auto imported = importer::ImportSong({dir.path() / "quiet.wav", "", "", 3600, {}});
  // Halving the amplitude lowers the loudness by about 6 dB, which leaves the importer something
  // to turn up.
  const double inputLufs = importer::IntegratedLoudness(quiet);
  EXPECT_GT(imported.gainDb, 3);
  for (const auto* v : {&imported.full, &imported.demo}) {
    const StereoPcm pcm = importer::DecodeAudioBytes(v->ogg, "version", 3600).pcm;
    EXPECT_NEAR(pcm.Seconds(), v->excerpt.to - v->excerpt.from, 0.05);
    // The normalising gain (our songs' loudness unless the peak ceiling holds it back), give or
    // take the headroom kept for coding and the fades.
    EXPECT_NEAR(importer::IntegratedLoudness(pcm), inputLufs + imported.gainDb, 1.0);
    // Measured on the decoded audio, because lossy coding can push peaks above those of the
    // samples it was given.
    EXPECT_LE(pcm.Peak(), 0.95f);
    // 20 ms at each end stay far below the mix's peak: the fades reach silence there.
    const size_t edge = static_cast<size_t>(0.02 * pcm.sampleRate);
    // The largest left-channel sample in the first and last 20 ms, 882 frames each at 44.1 kHz;
    // the limit of a tenth of the peak is 20 dB below it.
    float ends = 0;
    for (size_t i = 0; i < edge; ++i)
      ends = std::max({ends, std::fabs(pcm.left[i]), std::fabs(pcm.left[pcm.Frames() - 1 - i])});
    EXPECT_LT(ends, 0.1f * pcm.Peak());
  }
}

TEST(Import, AClickTrackGetsItsTempoAndATileOnEveryClick) {
  std::vector<double> clicks;
  for (double t = 0.5; t < 44; t += 0.6) clicks.push_back(t);  // 100 BPM
  tt::test::TempDir dir;
  WriteAudio(dir.path() / "clicks.wav", Clicks(clicks, 45), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  auto song = importer::ImportSong({dir.path() / "clicks.wav", "Clicks", "Tests", 3600, {}});
  EXPECT_NEAR(song.analysis.bpm, 100, 1.0);
  // Only clicks a tile may stand on count as truth. With the excerpt from 0 and its fade-in ending
  // at 0.5, the stretch starts at 1.0: the click at 0.5 is left out and the one at 1.1 is in.
  std::vector<double> playable;  // the clicks inside the full version's playing stretch
  const auto& x = song.full.excerpt;
  for (double t : clicks)
    if (t >= std::max(x.fadeInEnd, x.from + 1.0) - 1e-3 && t <= x.fadeOutStart) playable.push_back(t);
  auto score = tt::test::ScoreOnsets(playable, TileTimes(song.full), 0.05);
  EXPECT_GE(score.f, 0.95) << "precision " << score.precision << " recall " << score.recall;
  EXPECT_LE(score.medianError, 0.01);
  EXPECT_EQ(song.assetId, "Clicks - Tests");
}

TEST(Import, ATempoChangeStillGivesAPlayableLevelAtOneOfItsTempos) {
  std::vector<double> clicks;
  for (double t = 0.5; t < 30; t += 0.5) clicks.push_back(t);     // 120 BPM
  for (double t = 30.4; t < 64; t += 0.4) clicks.push_back(t);    // then 150 BPM
  tt::test::TempDir dir;
  WriteAudio(dir.path() / "change.flac", Clicks(clicks, 65), SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  auto song = importer::ImportSong({dir.path() / "change.flac", "", "", 3600, {}});
  // Either tempo is accepted, each within 1%, since one level has a single tempo.
  EXPECT_TRUE(std::fabs(song.analysis.bpm - 120) < 1.2 || std::fabs(song.analysis.bpm - 150) < 1.5) << song.analysis.bpm;
  auto read = tt::test::ReadOnsetText(song.full.onsetText);
  ASSERT_TRUE(read.error.empty()) << read.error;
  auto score = tt::test::ScoreOnsets(clicks, TileTimes(song.full), 0.05);
  // Precision alone is checked: tiles must lie on clicks, but a level timed to one tempo may leave
  // clicks of the other without a tile.
  EXPECT_GE(score.precision, 0.95);
  // With no title given, the file name without its extension is used.
  EXPECT_EQ(song.title, "change");
  EXPECT_EQ(song.author, "Unknown");
}

TEST(Import, BadFilesAreRefusedWithTheReason) {
  tt::test::TempDir dir;
  // The stream is a temporary that closes at the end of its statement, so the bytes are on disk
  // before the path is returned.
  auto file = [&](const char* name, const std::string& bytes) {
    std::ofstream(dir.path() / name, std::ios::binary) << bytes;
    return dir.path() / name;
  };
  WriteAudio(dir.path() / "silent.wav", Silence(30), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  // The lambda is called on the spot and cuts a copy of the song to 132300 frames per side, three
  // seconds at 44.1 kHz.
  WriteAudio(dir.path() / "short.wav", tt::test::ShortSong().full.pcm.Seconds() > 3 ? [] {
    StereoPcm p = tt::test::ShortSong().full.pcm;
    p.left.resize(3 * 44100), p.right.resize(3 * 44100);
    return p;
  }() : StereoPcm{}, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  // A good file that serves two cases: cut to its first third, and whole against a limit of 10 s.
  WriteAudio(dir.path() / "song.flac", tt::test::ShortSong().full.pcm, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  std::string flac;
  {
    std::ifstream in(dir.path() / "song.flac", std::ios::binary);
    flac.assign(std::istreambuf_iterator<char>(in), {});
  }
  struct Case {
    fs::path path;
    double maxSeconds;
    std::string says;
  };
  const std::vector<Case> cases = {
      {file("notes.txt", "just some words, not audio at all\n"), 3600, "not an audio file"},
      {file("empty.ogg", ""), 3600, "is empty"},
      {dir.path() / "missing.mp3", 3600, "cannot read"},
      {dir.path(), 3600, "is a folder"},
      {dir.path() / "silent.wav", 3600, "silent"},
      {dir.path() / "short.wav", 3600, "too short to play"},
      {file("cut.flac", flac.substr(0, flac.size() / 3)), 3600, "cut short"},
      {dir.path() / "song.flac", 10, "importMaxSeconds"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    try {
      importer::ImportSong({c.path, "", "", c.maxSeconds, {}});
      ADD_FAILURE() << "imported";
    } catch (const ImportError& e) {
      // Only a fragment of the message is compared, so its wording may change around it. Another
      // exception type is not caught here and fails the test.
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST(SongLibrary, OneEntryPerContentUniqueIdsAndNothingHalfWritten) {
  tt::test::TempDir dir;
  // Spaces, accents and a dash in the path must survive into the asset id.
  const fs::path odd = dir.path() / "my songs" / "Ünïcode song – take 1.wav";
  fs::create_directories(odd.parent_path());
  WriteAudio(odd, tt::test::ShortSong().full.pcm, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  importer::SongLibrary library(dir.path() / "data");
  auto first = importer::ImportSong({odd, "", "", 3600, {}});
  EXPECT_EQ(first.assetId, "Ünïcode song – take 1 - Unknown");
  library.Add(first);
  // The same file under a new name: its content matches the first entry, so it must replace that
  // entry and not add a second.
  auto again = importer::ImportSong({odd, "Renamed", "Me", 3600, {}});
  library.Add(again);
  auto entries = library.Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].id, "Renamed - Me");
  EXPECT_TRUE(fs::exists(library.PackageFolder() / "Renamed - Me"));
  EXPECT_TRUE(fs::exists(library.PackageFolder() / "Renamed - Me - demo"));
  EXPECT_FALSE(fs::exists(library.PackageFolder() / first.assetId)) << "the replaced entry's packages go";

  // Other content under the same title gets its own id.
  const fs::path other = dir.path() / "other.wav";
  // The same music at 24 bits differs in its stored data, so it counts as other content although
  // title and author are equal.
  WriteAudio(other, tt::test::ShortSong().full.pcm, SF_FORMAT_WAV | SF_FORMAT_PCM_24);
  auto third = importer::ImportSong({other, "Renamed", "Me", 3600, {}});
  library.Add(third);
  ASSERT_EQ(library.Entries().size(), 2u);
  // The number goes after the title, before the author.
  EXPECT_EQ(library.Entries()[1].id, "Renamed (2) - Me");
  EXPECT_TRUE(library.Remove("Renamed (2) - Me"));
  EXPECT_FALSE(fs::exists(library.PackageFolder() / "Renamed (2) - Me"));
  EXPECT_EQ(library.Entries().size(), 1u);

  // A folder that cannot be made (a file stands in its place): an error and no package.
  std::ofstream(dir.path() / "blocked") << "x";
  // Constructing the library on a blocked path must not throw; the error belongs to Add.
  importer::SongLibrary blocked(dir.path() / "blocked");
  EXPECT_THROW(blocked.Add(third), ImportError);
  EXPECT_THROW(importer::WritePackages(third, dir.path() / "blocked" / "sub"), ImportError);
  // Walks the whole temporary folder, so working names left by the successful adds would be caught
  // as well as those of the failed ones.
  for (const auto& e : fs::recursive_directory_iterator(dir.path()))
    EXPECT_EQ(e.path().string().find(".importing"), std::string::npos) << e.path();
}

TEST(MakeAssetId, NamesStayInsideTheirFolder) {
  EXPECT_EQ(importer::MakeAssetId("a/b\\c", "d"), "a-b-c - d");
  // Separators become dashes and leading dots go: "../.." turns into "..-.." and then "-..", which
  // no longer climbs out of the folder.
  EXPECT_EQ(importer::MakeAssetId("../..", "x"), "-.. - x");
  // Control characters are removed, not replaced, so a lone line break leaves nothing and gets the
  // same fallback as an empty name.
  EXPECT_EQ(importer::MakeAssetId("", "\n"), "Untitled - Untitled");
  EXPECT_EQ(importer::MakeAssetId("Tab\tbed", "Me"), "Tabbed - Me");
}

}  // namespace
