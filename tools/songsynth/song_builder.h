#pragma once
// SongBuilder: the whole road from a recipe to the two versions of a song — compose, render,
// normalise with headroom, cut the demo around the first drop, fade, write the levels, and
// encode and package both versions.
#include <filesystem>
#include <string>

#include "tools/songsynth/composition.h"
#include "tools/songsynth/onset_level.h"
#include "tools/songsynth/recipe.h"
#include "tools/songsynth/renderer.h"

namespace songsynth {

// Peak level of the finished mix: about -3 dBFS, room for the peaks lossy coding adds to sharp attacks.
constexpr float kPeakTarget = 0.7f;
// Highest sample a decoded package may hold (about -0.5 dBFS).
constexpr float kEncodedPeakCeiling = 0.95f;

struct SongVersion {
  Excerpt excerpt;  // in seconds of the full song
  StereoPcm pcm;    // normalised and faded
  OnsetLevel level;
  std::string onsetText;
};

struct RenderedSong {
  Composition composition;
  SongVersion full, demo;
};

// The demo: 32 s or a little more, starting a few bars before the first drop, on a bar line.
Excerpt DemoExcerpt(const Composition& composition);

RenderedSong RenderSong(const Recipe& recipe);

// Package file names: built-in packages are named by their asset id; the song server's copies
// carry the ".txt" ending of their download addresses.
enum class PackageNaming { Builtin, Server };
std::string FullPackageName(const std::string& id, PackageNaming naming);
std::string DemoPackageName(const std::string& id, PackageNaming naming);

// Encodes and writes both packages into folder.
void WritePackages(const Recipe& recipe, const RenderedSong& song, const std::filesystem::path& folder,
                   PackageNaming naming);

}  // namespace songsynth
