/*
 * Produces the full and the demo version of a song and writes each as a package. RenderSong
 * composes, renders and masters once, then MakeVersion cuts both versions from that one mix, so
 * they share the same loudness. Audio and onset level of a version come from the same Excerpt,
 * which keeps them aligned. WritePackages then encodes the finished versions.
 */
#include "tools/songsynth/song_builder.h"

#include <algorithm>
#include <cmath>

#include "tools/songsynth/composer.h"
#include "tools/songsynth/mastering.h"
#include "tools/songsynth/package_writer.h"
#include "tools/songsynth/vorbis_encoder.h"

namespace songsynth {

namespace {

constexpr double kDemoSeconds = 32.0;
constexpr double kDemoLeadIn = 8.0;
constexpr double kDemoFadeIn = 1.0;
constexpr double kDemoFadeOut = 3.0;

StereoPcm Cut(const StereoPcm& pcm, const Excerpt& x) {
  StereoPcm out;
  out.sampleRate = pcm.sampleRate;
  size_t a = static_cast<size_t>(std::llround(x.from * pcm.sampleRate));
  size_t b = std::min(pcm.Frames(), static_cast<size_t>(std::llround(x.to * pcm.sampleRate)));
  out.left.assign(pcm.left.begin() + static_cast<long>(a), pcm.left.begin() + static_cast<long>(b));
  out.right.assign(pcm.right.begin() + static_cast<long>(a), pcm.right.begin() + static_cast<long>(b));
  return out;
}

// Linear fades, the same ramps the onset text's song range describes.
void Fade(StereoPcm& pcm, const Excerpt& x) {
  double sr = pcm.sampleRate;
  // Excerpt times count from the start of the song; the cut audio starts at 0, so all are shifted
  // by x.from.
  double in = x.fadeInEnd - x.from, outStart = x.fadeOutStart - x.from, end = x.to - x.from;
  for (size_t i = 0; i < pcm.Frames(); ++i) {
    double t = static_cast<double>(i) / sr;
    double g = 1;
    if (t < in) g = t / in;
    // Taking the smaller gain handles ramps that overlap in a very short excerpt.
    if (t > outStart) g = std::min(g, std::max(0.0, (end - t) / (end - outStart)));
    if (g < 1) {
      pcm.left[i] *= static_cast<float>(g);
      pcm.right[i] *= static_cast<float>(g);
    }
  }
}

SongVersion MakeVersion(const Composition& c, const StereoPcm& mix, const Excerpt& x) {
  SongVersion v;
  v.excerpt = x;
  v.pcm = Cut(mix, x);
  Fade(v.pcm, x);
  v.level = ComposeLevel(c, x);
  v.onsetText = OnsetText(v.level);
  return v;
}

// A stable serial per song and version, so no two streams we ship share one.
int SerialOf(const std::string& id, bool demo) {
  // 32-bit FNV-1a over the bytes of the id. The demo flips some of the lower 31 bits, so the two
  // versions of an id always differ, and the mask keeps the result non-negative.
  std::uint32_t h = 2166136261u;
  for (unsigned char ch : id) h = (h ^ ch) * 16777619u;
  return static_cast<int>((h ^ (demo ? 0x5a5a5a5au : 0u)) & 0x7fffffff);
}

}  // namespace

Excerpt DemoExcerpt(const Composition& c) {
  const Section* drop = nullptr;
  for (const auto& s : c.sections)
    if (s.kind == SectionKind::Drop) {
      drop = &s;
      break;
    }
  int totalBars = static_cast<int>(std::llround(c.musicEnd / c.barSeconds));
  // The small tolerance stops rounding noise from adding a bar to an exact fit. With bars of 1.875
  // s, 17.07 rounds up to 18 bars, or 33.75 s.
  int bars = static_cast<int>(std::ceil(kDemoSeconds / c.barSeconds - 1e-9));
  int lead = std::max(2, static_cast<int>(std::lround(kDemoLeadIn / c.barSeconds)));
  int start = std::max(0, (drop ? drop->firstBar : 0) - lead);
  // Moves the start back when the demo would run past the music; a song shorter than the demo
  // starts at bar 0.
  start = std::max(0, std::min(start, totalBars - bars));
  Excerpt x;
  x.from = start * c.barSeconds;
  x.to = std::min(c.length, x.from + bars * c.barSeconds);
  x.fadeInEnd = x.from + kDemoFadeIn;
  x.fadeOutStart = x.to - kDemoFadeOut;
  return x;
}

RenderedSong RenderSong(const Recipe& recipe) {
  RenderedSong song;
  song.composition = Compose(recipe);
  StereoPcm mix = Render(song.composition);
  // Mastering comes before cutting and fading, so the fades do not affect the level.
  Master(mix, MasteringParams{kPeakTarget});
  song.full = MakeVersion(song.composition, mix, FullExcerpt(song.composition));
  song.demo = MakeVersion(song.composition, mix, DemoExcerpt(song.composition));
  return song;
}

std::string FullPackageName(const std::string& id, PackageNaming naming) {
  return naming == PackageNaming::Server ? id + ".txt" : id;
}

std::string DemoPackageName(const std::string& id, PackageNaming naming) {
  return naming == PackageNaming::Server ? id + " - demo.txt" : id + " - demo";
}

void WritePackages(const Recipe& recipe, const RenderedSong& song, const std::filesystem::path& folder,
                   PackageNaming naming) {
  OggTags tags{recipe.title, recipe.author};
  // The naming changes only the file name; the entries inside use the plain id in both cases.
  WritePackage(folder / FullPackageName(recipe.id, naming), recipe.id,
               EncodeOggVorbisBelow(song.full.pcm, tags, SerialOf(recipe.id, false), kEncodedPeakCeiling), song.full.onsetText);
  WritePackage(folder / DemoPackageName(recipe.id, naming), recipe.id + " - demo",
               EncodeOggVorbisBelow(song.demo.pcm, tags, SerialOf(recipe.id, true), kEncodedPeakCeiling), song.demo.onsetText);
}

}  // namespace songsynth
