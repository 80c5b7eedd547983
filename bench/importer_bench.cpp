// The importer's stages on a shipped song's audio: decoding, analysis, and the encoding of both
// versions (the whole import is their sum), reported per minute of audio; and whole imports of a
// three-minute song from FLAC and from Ogg Vorbis.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <sndfile.h>
#include <zip.h>

#include "importer/audio_decoder.h"
#include "importer/level_maker.h"
#include "importer/music_analysis.h"
#include "importer/song_importer.h"
#include "tools/songsynth/vorbis_encoder.h"

namespace {

// The Ogg entry of the first shipped song's full package.
std::string ShippedOgg() {
  static std::string ogg = [] {
    std::string out;
    int err = 0;
    zip_t* za = zip_open((std::filesystem::path(TT_ASSETS_DIR) / "Musics" / "Neon Skyline").c_str(), ZIP_RDONLY, &err);
    if (!za) return out;
    zip_stat_t st;
    if (zip_stat(za, "Neon Skyline.ogg", 0, &st) == 0) {
      out.resize(st.size);
      zip_file_t* f = zip_fopen(za, "Neon Skyline.ogg", 0);
      if (f) zip_fread(f, out.data(), st.size), zip_fclose(f);
    }
    zip_discard(za);
    return out;
  }();
  return ogg;
}

// "perAudioMinute": seconds of CPU per minute of audio (the time of one iteration over its minutes).
void PerMinute(benchmark::State& state, double seconds) {
  state.counters["audioMinutes"] = seconds / 60;
  state.counters["perAudioMinute"] = benchmark::Counter(seconds / 60 * static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Decode(benchmark::State& state) {
  std::string ogg = ShippedOgg();
  double seconds = 0;
  for (auto _ : state) seconds = importer::DecodeAudioBytes(ogg, "song", 3600).pcm.Seconds();
  PerMinute(state, seconds);
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);

void BM_Analyse(benchmark::State& state) {
  auto audio = importer::DecodeAudioBytes(ShippedOgg(), "song", 3600);
  for (auto _ : state) {
    auto a = importer::Analyse(audio.pcm);
    auto sections = importer::FindSections(a.bars);
    benchmark::DoNotOptimize(importer::MakeLevel(a, sections, importer::FullExcerpt(a), "t", "a"));
  }
  PerMinute(state, audio.pcm.Seconds());
}
BENCHMARK(BM_Analyse)->Unit(benchmark::kMillisecond);

void BM_EncodeFull(benchmark::State& state) {
  auto audio = importer::DecodeAudioBytes(ShippedOgg(), "song", 3600);
  for (auto _ : state) benchmark::DoNotOptimize(songsynth::EncodeOggVorbisBelow(audio.pcm, {"t", "a"}, 1, 0.95f));
  PerMinute(state, audio.pcm.Seconds());
}
BENCHMARK(BM_EncodeFull)->Unit(benchmark::kMillisecond);

// One pass of the encoder alone, without the peak check and its possible second pass.
void BM_EncodeOnce(benchmark::State& state) {
  auto audio = importer::DecodeAudioBytes(ShippedOgg(), "song", 3600);
  for (auto _ : state) benchmark::DoNotOptimize(songsynth::EncodeOggVorbis(audio.pcm, {"t", "a"}, 1));
  PerMinute(state, audio.pcm.Seconds());
}
BENCHMARK(BM_EncodeOnce)->Unit(benchmark::kMillisecond);

// The whole road as `tempotrail import` runs it, packages left in memory. The full version
// encodes on a second thread: Time is the wall clock (perAudioMinute follows it) and CPU the
// whole process's, which is what one core would take.
void BM_ImportWhole(benchmark::State& state) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / ("tempotrail-bench-import-" + std::to_string(::getpid()) + ".ogg");
  std::ofstream(file, std::ios::binary) << ShippedOgg();
  double seconds = 0;
  for (auto _ : state) seconds = importer::ImportSong({file, "t", "a", 3600, {}}).analysis.length;
  std::filesystem::remove(file);
  PerMinute(state, seconds);
}
BENCHMARK(BM_ImportWhole)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// A three-minute song: the shipped song's mix played on from its start until 180 s are full.
songsynth::StereoPcm ThreeMinutes() {
  songsynth::StereoPcm song = importer::DecodeAudioBytes(ShippedOgg(), "song", 3600).pcm, out;
  out.sampleRate = song.sampleRate;
  const size_t frames = static_cast<size_t>(180 * song.sampleRate);
  for (size_t i = 0; i < frames; ++i) {
    out.left.push_back(song.left[i % song.Frames()]);
    out.right.push_back(song.right[i % song.Frames()]);
  }
  return out;
}

// The three-minute song in a temporary file of the given format; removed when the benchmark ends.
struct TempSong {
  std::filesystem::path path;
  explicit TempSong(int format) {
    path = std::filesystem::temp_directory_path() /
           ("tempotrail-bench-3min-" + std::to_string(::getpid()) + (format == SF_FORMAT_OGG ? ".ogg" : ".flac"));
    const songsynth::StereoPcm pcm = ThreeMinutes();
    SF_INFO info{};
    info.samplerate = pcm.sampleRate, info.channels = 2;
    info.format = format | (format == SF_FORMAT_OGG ? SF_FORMAT_VORBIS : SF_FORMAT_PCM_16);
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return;
    // In chunks: libsndfile's Vorbis writer fails on one write of the whole song.
    std::vector<float> frames;
    for (size_t at = 0; at < pcm.Frames(); at += 4096) {
      frames.clear();
      for (size_t i = at; i < std::min(pcm.Frames(), at + 4096); ++i) frames.push_back(pcm.left[i]), frames.push_back(pcm.right[i]);
      sf_writef_float(f, frames.data(), static_cast<sf_count_t>(frames.size() / 2));
    }
    sf_close(f);
  }
  ~TempSong() { std::filesystem::remove(path); }
};

// A whole import of a three-minute song. CPU is the whole process's (every thread's): what one
// core would take.
void BM_ImportThreeMinutes(benchmark::State& state, int format) {
  TempSong song(format);
  double seconds = 0;
  for (auto _ : state) seconds = importer::ImportSong({song.path, "t", "a", 3600, {}}).analysis.length;
  state.counters["audioMinutes"] = seconds / 60;
}
BENCHMARK_CAPTURE(BM_ImportThreeMinutes, flac, SF_FORMAT_FLAC)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_ImportThreeMinutes, ogg, SF_FORMAT_OGG)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
