#pragma once
// Shared checks of the song tests: a short song rendered once, the game's own reading of an onset
// text, the level rules our songs keep beyond playability, drum hits found in PCM, package entries.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "level/game_music_data.h"
#include "tools/songsynth/renderer.h"
#include "tools/songsynth/song_builder.h"

namespace tt::test {

// Seventeen bars at 120 BPM with every section kind: about half a minute of music.
std::string ShortRecipeJson(unsigned seed = 7);
const songsynth::RenderedSong& ShortSong();

// The level as the game builds it, or the parse/playability failure.
struct ReadLevel {
  std::shared_ptr<game::GameMusicData> level;
  std::string error;
};
ReadLevel ReadOnsetText(const std::string& text);

// Breaches of the rules our levels keep beyond playability (tile spacing and rate, all switch kinds,
// colour changes, drop tiles inside highlights, song range inside the audio). Empty when kept.
std::vector<std::string> LevelRuleBreaches(const game::GameMusicData& level);

// The sharpest rise of short-term energy within `window` seconds of t: its time and size in dB.
struct Rise {
  double time;
  double db;
};
Rise SharpestRise(const songsynth::StereoPcm& pcm, double t, double window = 0.02);

// Entries of a zip archive by name; `stored` lists the names kept uncompressed.
struct ZipContents {
  std::map<std::string, std::string> bytes;
  std::vector<std::string> stored;
  std::string error;
};
ZipContents ReadZip(const std::filesystem::path& path);

}  // namespace tt::test
