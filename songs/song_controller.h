#pragma once
// SongController: the selected (playing) song and the fallback (previous) song, both remembered
// across launches. Its state is shared; the component only sets it up at creation, after SongList.
#include <memory>
#include <string>
#include <string_view>

#include "framework/core/singleton.h"
#include "framework/prefs/prefs.h"

namespace game {

class SongInfo;

class SongController : public KivMonoSingleton<SongController> {
 public:
  static inline std::unique_ptr<KivStringPref> PlayingSongID;
  static inline std::unique_ptr<KivStringPref> PreviousSongID;
  static inline std::shared_ptr<SongInfo> PlayingSong;
  static inline std::shared_ptr<SongInfo> PreviousSong;

  // The two preferences, with the configured first song as their default.
  static void CreateKivPref();
  // Looks up the songs that are still none from their stored ids.
  static void CheckSong();
  static void SetPlayingSong(const std::string& assetID);
  // The playing song has proved playable: it becomes the fallback.
  static void SetPreviousSong();
  // Loading the playing song failed: back to the fallback.
  static void BackPreviousSong();
  // Both become the configured first song.
  static void SetDefaultSong();
  // Upper-cased "SongName - Author" of the playing song, or of assetID.
  static std::string GetNameSong();
  static std::string GetNameSong(std::string_view assetID);

 protected:
  void LoadInAwake() override;
};

}  // namespace game
