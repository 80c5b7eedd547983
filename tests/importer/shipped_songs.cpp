/*
 * Collects the reference songs from the asset folder and the build's song server folder: each
 * archive is unzipped, its text parsed for tempo and tile times, and the result sorted by name.
 */
#include "tests/importer/shipped_songs.h"

#include <algorithm>
#include <filesystem>

#include "level/onset_raw_data.h"
#include "tests/tools/song_checks.h"

namespace tt::test {

std::vector<ShippedSong> ShippedFullVersions() {
  namespace fs = std::filesystem;
  std::vector<ShippedSong> out;
  for (fs::path dir : {fs::path(TT_ASSETS_DIR) / "Musics", fs::path(TT_BINARY_DIR) / "songserver"}) {
    if (!fs::is_directory(dir)) continue;
    for (const auto& e : fs::directory_iterator(dir)) {
      std::string name = e.path().filename().string();
      if (name.find(" - demo") != std::string::npos || name.ends_with(".json")) continue;
      if (name.ends_with(".txt")) name.resize(name.size() - 4);
      auto zip = ReadZip(e.path());
      ShippedSong s{name, "", "", 0, {}};
      // Entries are told apart by suffix alone, so the last one not ending in .ogg becomes the
      // text.
      for (const auto& [entry, bytes] : zip.bytes) (entry.ends_with(".ogg") ? s.ogg : s.text) = bytes;
      auto raw = game::OnsetRawData::Parse(s.text);
      if (s.ogg.empty() || !raw) continue;
      s.bpm = raw.data->Bpm();
      const auto* tile = raw.data->GetMark("Tile");
      // A song without a Tile mark is still returned, with no tiles.
      for (int i = 0; tile && i < tile->GetValueVariableCount(); ++i) s.tiles.push_back(std::stod(std::string(tile->GetValue("timestamp", i))));
      out.push_back(std::move(s));
    }
  }
  // Directory iteration has no specified order; sorting keeps reports comparable between runs.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return out;
}

}  // namespace tt::test
