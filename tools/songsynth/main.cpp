// songsynth: composes, renders and packages the songs we ship from their recipes.
//
//   songsynth RECIPE.json --out DIR [--server]   write the full and the demo package into DIR
//   songsynth RECIPE.json --summary              print the song's form and level figures
//   songsynth RECIPE.json --wav FILE             also write the full mix as 16-bit WAV
//   songsynth --ui-sounds DIR                     write the interface sounds into DIR as WAV
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/songsynth/composer.h"
#include "tools/songsynth/recipe.h"
#include "tools/songsynth/song_builder.h"
#include "tools/songsynth/ui_sounds.h"

namespace {

// Returns the exit code for a wrong command line, so callers can return the call directly; an
// empty error prints the usage text alone.
int Usage(const std::string& error) {
  if (!error.empty()) std::cerr << "songsynth: " << error << "\n";
  std::cerr << "usage: songsynth RECIPE.json (--out DIR [--server] | --summary) [--wav FILE]\n"
               "       songsynth --ui-sounds DIR\n";
  return 2;
}

// Writes a 44-byte header followed by interleaved 16-bit samples. Numbers go out in the machine's
// own byte order, which matches the WAV format on a little-endian host.
void WriteWav(const std::filesystem::path& path, const songsynth::StereoPcm& pcm) {
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  // One frame is 4 bytes: two channels of two bytes each.
  std::uint32_t bytes = static_cast<std::uint32_t>(pcm.Frames() * 4);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes, so it is the remaining 36 header bytes plus
  // the samples.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  // Format chunk: 16 bytes long, type 1 for plain PCM, two channels, then the sample rate.
  u32(16), u16(1), u16(2), u32(static_cast<std::uint32_t>(pcm.sampleRate));
  // Bytes per second, bytes per frame and bits per sample; these must agree with the 4 bytes per
  // frame used above.
  u32(static_cast<std::uint32_t>(pcm.sampleRate) * 4), u16(4), u16(16);
  out.write("data", 4);
  u32(bytes);
  for (size_t i = 0; i < pcm.Frames(); ++i)
    for (float v : {pcm.left[i], pcm.right[i]}) {
      // Clamping comes before the scaling because a sample beyond full scale would not fit 16 bits
      // and could wrap to the opposite sign. Full scale maps to 32767 and -32767.
      auto s = static_cast<std::int16_t>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, v)) * 32767));
      out.write(reinterpret_cast<const char*>(&s), 2);
    }
}

// Needs the composition but no audio: both levels are worked out from the note events, so a
// summary can be printed without rendering.
void PrintSummary(const songsynth::Recipe& r, const songsynth::Composition& c) {
  auto full = songsynth::ComposeLevel(c, songsynth::FullExcerpt(c));
  auto demoX = songsynth::DemoExcerpt(c);
  auto demo = songsynth::ComposeLevel(c, demoX);
  // Fractions of a second are dropped: 187.9 seconds prints as 3:07.
  int minutes = static_cast<int>(c.length) / 60, seconds = static_cast<int>(c.length) % 60;
  std::printf("%s | %s | %s | %.0f BPM | %s | %s | %d:%02d | %zu tiles (%zu switches) | demo %.1f-%.1f s, %zu tiles\n",
              r.id.c_str(), r.title.c_str(), r.category.c_str(), r.tempo, r.keyName.c_str(), r.mood.c_str(), minutes,
              seconds, full.tiles.size(), full.switches.size(), demoX.from, demoX.to, demo.tiles.size());
}

}  // namespace

int main(int argc, char** argv) {
  std::string recipePath, outDir, wavPath, uiSoundsDir;
  bool server = false, summary = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option that takes a value matches only when another argument follows. A trailing --out
    // therefore falls through to the unknown option branch.
    if (a == "--out" && i + 1 < argc) outDir = argv[++i];
    else if (a == "--wav" && i + 1 < argc) wavPath = argv[++i];
    else if (a == "--ui-sounds" && i + 1 < argc) uiSoundsDir = argv[++i];
    else if (a == "--server") server = true;
    else if (a == "--summary") summary = true;
    else if (a == "--help" || a == "-h") return Usage(""), 0;
    else if (!a.empty() && a[0] == '-') return Usage("unknown option " + a);
    else if (recipePath.empty()) recipePath = a;
    else return Usage("one recipe at a time");
  }
  // This mode stands alone: it refuses a recipe and returns before the checks that demand one.
  if (!uiSoundsDir.empty()) {
    if (!recipePath.empty()) return Usage("--ui-sounds takes no recipe");
    std::filesystem::create_directories(uiSoundsDir);
    for (const auto& sound : songsynth::RenderUiSounds())
      WriteWav(std::filesystem::path(uiSoundsDir) / (sound.name + ".wav"), sound.pcm);
    return 0;
  }
  if (recipePath.empty()) return Usage("no recipe given");
  if (outDir.empty() && !summary && wavPath.empty()) return Usage("nothing to do: give --out, --summary or --wav");

  // Zip entry times are written in local time; one zone for every build keeps the bytes equal.
  setenv("TZ", "UTC", 1);
  // setenv changes just the environment; tzset makes the C library take up the new zone. Both must
  // come before the packages are written.
  tzset();
  try {
    auto t0 = std::chrono::steady_clock::now();
    songsynth::Recipe recipe = songsynth::LoadRecipe(recipePath);
    // A summary on its own ends here and skips the render. Together with --out or --wav the run
    // carries on and does both.
    if (summary) {
      PrintSummary(recipe, songsynth::Compose(recipe));
      if (outDir.empty() && wavPath.empty()) return 0;
    }
    // The render time printed at the end starts before the recipe is loaded, so it includes
    // loading and any summary. The encode time covers the WAV file as well as the packages.
    songsynth::RenderedSong song = songsynth::RenderSong(recipe);
    auto t1 = std::chrono::steady_clock::now();
    if (!wavPath.empty()) WriteWav(wavPath, song.full.pcm);
    if (!outDir.empty()) {
      std::filesystem::create_directories(outDir);
      songsynth::WritePackages(recipe, song, outDir,
                               server ? songsynth::PackageNaming::Server : songsynth::PackageNaming::Builtin);
    }
    auto t2 = std::chrono::steady_clock::now();
    auto ms = [](auto d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };
    std::printf("songsynth: %s: %.1f s, %zu tiles; render %lld ms, encode %lld ms\n", recipe.id.c_str(),
                song.full.pcm.Seconds(), song.full.level.tiles.size(), static_cast<long long>(ms(t1 - t0)),
                static_cast<long long>(ms(t2 - t1)));
  } catch (const std::exception& e) {
    // Failures while loading, rendering or packaging exit with 1, which scripts can tell from the
    // 2 of a wrong command line.
    std::cerr << "songsynth: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
