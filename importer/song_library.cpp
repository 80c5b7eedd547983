/*
 * Keeps the list of imported songs in a JSON index, with their packages in a folder beside it.
 * Entries are not held in memory: FindByHash, Add and Remove read the index afresh, and the last
 * two rewrite it whole. Add writes the packages before it lists them, and Remove unlists an entry
 * before it deletes its packages, so a failed index write does not leave a listed song without
 * files.
 */
#include "importer/song_library.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/fs/file_system.h"

namespace importer {

namespace {

nlohmann::json ToJson(const LibraryEntry& e) {
  return {{"id", e.id}, {"title", e.title}, {"author", e.author}, {"hash", e.hash},
          {"bpm", e.bpm}, {"seconds", e.seconds}, {"tiles", e.tiles}};
}

}  // namespace

SongLibrary::SongLibrary(std::filesystem::path dataFolder) : _folder(std::move(dataFolder)) {}

std::vector<LibraryEntry> SongLibrary::Entries() const {
  std::vector<LibraryEntry> out;
  auto bytes = engine::FileSystem::ReadAllBytes(_folder / kIndexName);
  if (!bytes) return out;
  // With exceptions turned off, text that does not parse gives a discarded value, which fails the
  // object test below.
  auto j = nlohmann::json::parse(*bytes, nullptr, false);
  if (!j.is_object() || !j["songs"].is_array()) return out;
  for (const auto& s : j["songs"]) {
    // The id is fetched as raw JSON so its type can be tested; a missing one falls back to null
    // and the song is skipped.
    if (!s.is_object() || !s.value("id", nlohmann::json()).is_string()) continue;
    LibraryEntry e;
    e.id = s.value("id", "");
    e.title = s.value("title", e.id);
    e.author = s.value("author", "");
    e.hash = s.value("hash", "");
    e.bpm = s.value("bpm", 0.0);
    e.seconds = s.value("seconds", 0.0);
    e.tiles = s.value("tiles", 0);
    out.push_back(e);
  }
  return out;
}

std::optional<LibraryEntry> SongLibrary::FindByHash(const std::string& hash) const {
  for (const auto& e : Entries())
    if (e.hash == hash) return e;
  return std::nullopt;
}

void SongLibrary::WriteIndex(const std::vector<LibraryEntry>& entries) const {
  nlohmann::json songs = nlohmann::json::array();
  for (const auto& e : entries) songs.push_back(ToJson(e));
  if (!engine::FileSystem::WriteAllBytes(_folder / kIndexName, nlohmann::json{{"songs", songs}}.dump(2) + "\n"))
    throw ImportError("cannot write " + (_folder / kIndexName).string());
}

LibraryEntry SongLibrary::Add(ImportedSong& song) {
  std::vector<LibraryEntry> entries = Entries();
  std::optional<LibraryEntry> same;
  for (const auto& e : entries)
    if (e.hash == song.contentHash) same = e;
  // The song's own earlier entry goes first, so importing the same audio again does not find its
  // old name taken.
  std::erase_if(entries, [&](const LibraryEntry& e) { return e.hash == song.contentHash; });
  // Another song under the same name keeps it; this one gets a number.
  auto taken = [&](const std::string& id) {
    return std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.id == id; });
  };
  // With "Song - X" held by other content the next try is "Song (2) - X", then "Song (3) - X";
  // song.title itself stays unnumbered.
  for (int n = 2; taken(song.assetId); ++n) song.assetId = MakeAssetId(song.title + " (" + std::to_string(n) + ")", song.author);

  WritePackages(song, PackageFolder());
  LibraryEntry entry{song.assetId, song.title, song.author, song.contentHash, song.analysis.bpm, song.seconds,
                     static_cast<int>(song.full.level.tiles.size())};
  entries.push_back(entry);
  try {
    WriteIndex(entries);
  } catch (const ImportError&) {
    // When the old entry has this same id, the index on disk still lists it, so the packages must
    // stay.
    if (!same || same->id != song.assetId) {
      engine::FileSystem::Delete(PackageFolder() / song.assetId);
      engine::FileSystem::Delete(PackageFolder() / (song.assetId + " - demo"));
    }
    throw;
  }
  // The replaced entry's packages under its old name are no longer listed.
  if (same && same->id != song.assetId) {
    engine::FileSystem::Delete(PackageFolder() / same->id);
    engine::FileSystem::Delete(PackageFolder() / (same->id + " - demo"));
  }
  return entry;
}

bool SongLibrary::Remove(const std::string& id) {
  std::vector<LibraryEntry> entries = Entries();
  auto n = std::erase_if(entries, [&](const LibraryEntry& e) { return e.id == id; });
  if (n == 0) return false;
  // If this throws, the packages are still there for the entry that the index goes on listing.
  WriteIndex(entries);
  engine::FileSystem::Delete(PackageFolder() / id);
  engine::FileSystem::Delete(PackageFolder() / (id + " - demo"));
  return true;
}

}  // namespace importer
