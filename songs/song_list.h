#pragma once
// SongList: the catalogue, built at creation from the song descriptions: songs already unlocked or
// built in first, then the others, each group in description order. Only the player's own songs
// are added or removed later.
// Unlocking a song that was locked at launch counts towards the song achievements.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/event_manager.h"
#include "framework/core/singleton.h"
#include "songs/song_description.h"
#include "songs/song_info.h"

namespace game {

class SongList : public KivMonoSingleton<SongList> {
 public:
  // Scene data (normally SongDescription::LoadCatalogue()).
  std::vector<std::shared_ptr<SongDescription>> SongDescriptions;
  // In catalogue order.
  std::vector<std::shared_ptr<SongInfo>> SongInfos;

  // The song whose AssetID is assetID, else the first whose AssetID contains it ("" matches the
  // first song), or null.
  static std::shared_ptr<SongInfo> GetSong(std::string_view assetID);
  // "SongName - Author", or "" when no song matches.
  static std::string GetSongName(std::string_view assetID);
  // A uniformly drawn song whose AssetID does not contain withoutID; null when there is none
  // (fewer than two songs, or an empty withoutID, which every id contains).
  static std::shared_ptr<SongInfo> GetRandomSong(std::string_view withoutID);
  // Memory stays flat however many songs are played: the loaded versions of every song but the
  // playing and the previous one are released (a song still loading keeps what it gets).
  static void ReleaseUnusedSongs();

  // The player's own songs come and go while the game runs: added after the other songs,
  // removed by id (false when there is no such song).
  std::shared_ptr<SongInfo> AddSong(const SongDescription& description);
  bool RemoveSong(const std::string& assetID);

  void OnUnlockSong(const Payload& sender);

 protected:
  void LoadInAwake() override;
  void OnDestroy() override;
};

}  // namespace game
