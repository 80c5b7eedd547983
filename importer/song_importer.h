#pragma once
// SongImporter: the whole road from an audio file to the two versions of a song — decode,
// analyse, choose the levels, bring the audio to our songs' loudness, cut the demo, fade and
// encode — kept in memory until the packages are written.
#include <filesystem>
#include <string>
#include <vector>

#include "importer/import_error.h"
#include "importer/level_maker.h"
#include "importer/music_analysis.h"
#include "tools/songsynth/onset_level.h"

namespace importer {

struct ImportRequest {
  std::filesystem::path file;
  std::string title;   // empty: the file's title tag, else its name
  std::string author;  // empty: the file's artist tag, else "Unknown"
  double maxSeconds = 1200;
  OnsetParams onsets;
};

struct ImportedVersion {
  songsynth::Excerpt excerpt;  // in seconds of the decoded audio
  songsynth::OnsetLevel level;
  std::string onsetText;
  std::string ogg;
};

struct ImportedSong {
  std::string assetId;  // "Title - Author", safe as a file name
  std::string title, author, contentHash;
  double seconds = 0;  // length of the full version
  double gainDb = 0;   // applied to reach our songs' loudness
  MusicAnalysis analysis;
  std::vector<Section> sections;
  ImportedVersion full, demo;
};

// The shortest audio that makes a song: room for a demo and a few bars of play.
constexpr double kMinSongSeconds = 20.0;

// Throws ImportError with the reason when the file cannot become a song.
ImportedSong ImportSong(const ImportRequest& request, const ProgressSink& progress = {});

// An asset id from a title and an author: "Title - Author" without path separators, control
// characters or leading dots, so it always names a file inside its folder.
std::string MakeAssetId(const std::string& title, const std::string& author);

// Writes `<folder>/<id>` and `<folder>/<id> - demo` (each to a temporary name, then renamed);
// on failure nothing is left under either name. Throws ImportError.
void WritePackages(const ImportedSong& song, const std::filesystem::path& folder);

}  // namespace importer
