#pragma once
// The song catalogue's data: the categories, the package name extensions and one song's
// description, authored in the catalogue asset "songs" (assets/resources/songs.json).
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct SongCategory {
  static constexpr std::string_view AllSong = "ALL";
  static constexpr std::string_view PopSong = "POP";
  static constexpr std::string_view EdmSong = "EDM";
  static constexpr std::string_view MoreSong = "MORE";
};

struct SongFileExtension {
  static constexpr std::string_view FullSongExt = ".txt";
  static constexpr std::string_view DemoSongExt = " - demo.txt";
  static constexpr std::string_view DemoSong = " - demo";
};

struct SongDescription {
  std::string AssetID;
  std::string SongName;
  std::string Author;
  std::string Category;
  int CoinUnlock = 0;
  bool IsBuiltin = false;
  // One of the player's own songs (tempotrail import): in the data folder, always unlocked.
  bool IsImported = false;
  std::string URLPathSong;
  std::string URLPathDemo;

  // Authoring helpers. From a name "Title - Author": the id, title, author and the price 5000.
  void SetupBaseDescription(std::string_view nameInResource);
  // Both addresses from the song server's base address.
  void SetupPathURL(std::string_view basePath);

  // One catalogue entry. A missing address is built from baseUrl; a missing title or author is
  // taken from the id. Null (error logged) without an id.
  static std::shared_ptr<SongDescription> FromJson(const nlohmann::json& j, std::string_view baseUrl);
  // The catalogue asset's songs, in order, with addresses on the "songServerUrl" setting.
  // Followed by the player's own songs from the data folder's library, in the category "MORE".
  static std::vector<std::shared_ptr<SongDescription>> LoadCatalogue(std::string_view resource = "songs");
  // The songs listed in a library index ("library.json"); none when it is missing or damaged.
  static std::vector<std::shared_ptr<SongDescription>> LoadImported(const std::string& indexPath);
};

}  // namespace game
