#pragma once
// SongLibrary: the player's own songs in the data folder — their packages in "Musics/" beside
// the downloaded ones, and "library.json" listing them for the catalogue. One entry per audio
// content: importing the same bytes again replaces the entry instead of adding a second.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "importer/song_importer.h"

namespace importer {

struct LibraryEntry {
  std::string id, title, author, hash;
  double bpm = 0, seconds = 0;
  int tiles = 0;
};

class SongLibrary {
 public:
  static constexpr const char* kIndexName = "library.json";
  static constexpr const char* kPackageFolder = "Musics";

  explicit SongLibrary(std::filesystem::path dataFolder);

  // Unreadable or damaged indexes read as empty, so a bad file never stops an import; it is
  // replaced by the next successful one.
  std::vector<LibraryEntry> Entries() const;
  std::optional<LibraryEntry> FindByHash(const std::string& hash) const;

  // Writes the song's packages, then the index. The song's asset id is made unique against
  // other content (" (2)" and so on); an entry with the same content is replaced. Returns the
  // entry written. Throws ImportError; on failure the library is as it was.
  LibraryEntry Add(ImportedSong& song);
  // Removes an entry and its packages; false when there is no such id.
  bool Remove(const std::string& id);

  std::filesystem::path PackageFolder() const { return _folder / kPackageFolder; }

 private:
  void WriteIndex(const std::vector<LibraryEntry>& entries) const;
  std::filesystem::path _folder;
};

}  // namespace importer
