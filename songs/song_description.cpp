/*
 * Produces the list of song descriptions from two sources. LoadCatalogue settles the server's base
 * address, passes each entry of the catalogue asset through FromJson, then appends what
 * LoadImported reads from the player's library. FromJson fills gaps in an entry with the two Setup
 * helpers; imported songs use neither, and their addresses stay empty.
 */
#include "songs/song_description.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/settings.h"
#include "engine/fs/file_system.h"

namespace game {

namespace {
constexpr std::string_view kDefaultServer = "http://127.0.0.1:8765/";
}

void SongDescription::SetupBaseDescription(std::string_view nameInResource) {
  size_t sep = nameInResource.find(" - ");
  // Without a separator nothing is set, not even AssetID.
  if (sep == std::string_view::npos) return;
  AssetID = std::string(nameInResource);
  SongName = std::string(nameInResource.substr(0, sep));
  std::string_view rest = nameInResource.substr(sep + 3);
  // npos is the largest size_t, so min picks the nearer mark, or the whole rest if there is none.
  // "Sky - Band - demo" has sep 3, rest "Band - demo" and end 4, giving the author "Band"; AssetID
  // keeps the full name.
  size_t end = std::min(rest.find(" - "), rest.find('/'));
  Author = std::string(rest.substr(0, end));
  CoinUnlock = 5000;
}

// AssetID must be set first. The parts are joined as they are, so basePath has to bring its own
// final slash: the id "Sky - Band" adds "Sky - Band.txt" and "Sky - Band - demo.txt".
void SongDescription::SetupPathURL(std::string_view basePath) {
  URLPathSong = std::string(basePath) + AssetID + std::string(SongFileExtension::FullSongExt);
  URLPathDemo = std::string(basePath) + AssetID + std::string(SongFileExtension::DemoSongExt);
}

std::shared_ptr<SongDescription> SongDescription::FromJson(const nlohmann::json& j, std::string_view baseUrl) {
  auto d = std::make_shared<SongDescription>();
  // value() covers only a missing key; a key holding another type throws.
  d->AssetID = j.value("AssetID", "");
  if (d->AssetID.empty()) {
    engine::Log::Error("Song catalogue: an entry has no AssetID");
    return nullptr;
  }
  // Stays blank when the id has no " - "; the title then becomes the whole id and the author is
  // empty.
  SongDescription fromId;
  fromId.SetupBaseDescription(d->AssetID);
  d->SongName = j.value("SongName", fromId.SongName.empty() ? d->AssetID : fromId.SongName);
  d->Author = j.value("Author", fromId.Author);
  d->Category = j.value("Category", std::string(SongCategory::MoreSong));
  d->CoinUnlock = j.value("CoinUnlock", 5000);
  d->IsBuiltin = j.value("IsBuiltin", false);
  // The addresses are built on a copy, so an entry can override either one and still get the other
  // from baseUrl.
  SongDescription built = *d;
  built.SetupPathURL(baseUrl);
  d->URLPathSong = j.value("URLPathSong", built.URLPathSong);
  d->URLPathDemo = j.value("URLPathDemo", built.URLPathDemo);
  return d;
}

std::vector<std::shared_ptr<SongDescription>> SongDescription::LoadCatalogue(std::string_view resource) {
  std::vector<std::shared_ptr<SongDescription>> out;
  std::string base = engine::Settings::String("songServerUrl").value_or(std::string(kDefaultServer));
  // An empty base stays empty, and back() must not be called on it.
  if (!base.empty() && base.back() != '/') base += '/';
  engine::Resources::ForAssetAt(resource, "SongCatalogue", [&](const nlohmann::json& j) {
    for (const auto& entry : j.at("Songs"))
      if (auto d = FromJson(entry, base)) out.push_back(std::move(d));
  });
  const auto& data = engine::FileSystem::persistentDataPath();
  if (!data.empty())
    for (auto& d : LoadImported((data / "library.json").string())) out.push_back(std::move(d));
  return out;
}

std::vector<std::shared_ptr<SongDescription>> SongDescription::LoadImported(const std::string& indexPath) {
  std::vector<std::shared_ptr<SongDescription>> out;
  auto bytes = engine::FileSystem::ReadAllBytes(indexPath);
  if (!bytes) return out;
  // With exceptions off, bad text yields a discarded value, which is no object and so ends in the
  // warning below.
  auto j = nlohmann::json::parse(*bytes, nullptr, false);
  if (!j.is_object() || !j.contains("songs") || !j["songs"].is_array()) {
    engine::Log::Warning("Song library: " + indexPath + " is damaged; your own songs are not listed");
    return out;
  }
  for (const auto& s : j["songs"]) {
    // One bad entry is skipped without losing the others. The contains test comes first because []
    // on a const object requires the key to exist.
    if (!s.is_object() || !s.contains("id") || !s["id"].is_string()) continue;
    auto d = std::make_shared<SongDescription>();
    d->AssetID = s["id"].get<std::string>();
    // Ids name files in the data folder: nothing that could leave it.
    if (d->AssetID.empty() || d->AssetID == "." || d->AssetID == ".." || d->AssetID.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
      continue;
    d->SongName = s.value("title", d->AssetID);
    d->Author = s.value("author", "");
    d->Category = std::string(SongCategory::MoreSong);
    d->CoinUnlock = 0;
    d->IsImported = true;
    out.push_back(std::move(d));
  }
  return out;
}

}  // namespace game
