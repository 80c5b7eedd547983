#pragma once
// SongInfo: one song of the catalogue with its persisted state (unlock flag, best score) and the
// machinery that makes a version (demo or full) ready: download the package when it is not on the
// device, open it, take its audio clip and its parsed onset text. A load request reports through
// OnTotalStart, OnTotalProcess and OnTotalFinish: start once, progress rising to 1 (a download
// takes the first 70 %), exactly one finish; then the request's handlers are dropped.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "framework/assets/func_asset_bundle.h"
#include "framework/prefs/prefs.h"

namespace engine {
class AssetBundle;
class AudioClip;
class Component;
}  // namespace engine

namespace game {

class KivAssetBundleDownloader;
class KivAssetBundleLoader;
class OnsetRawData;
struct SongDescription;

// A callback that many handlers may share; invoking it calls each in the order added.
template <class... Args>
class MulticastAction {
 public:
  MulticastAction& operator+=(std::function<void(Args...)> handler) {
    if (handler) _handlers.push_back(std::move(handler));
    return *this;
  }
  void operator()(Args... args) const {
    auto handlers = _handlers;  // a handler may add or clear handlers
    for (const auto& h : handlers) h(args...);
  }
  void Clear() { _handlers.clear(); }
  size_t size() const { return _handlers.size(); }

 private:
  std::vector<std::function<void(Args...)>> _handlers;
};

class SongInfo {
 public:
  // The stall time-out of package downloads, in seconds of real time.
  static inline float DownloadLagTimeout = 3.0f;

  // host runs the routines of the song (unloading packages); normally the SongList.
  void Initialize(const SongDescription& songDescription, engine::Component* host = nullptr);

  std::string AssetID, AssetDemoID, SongName, Author, Category;
  int CoinUnlock = 0;
  bool IsBuiltin = false;
  bool IsImported = false;  // one of the player's own songs
  std::string URLPathSong, URLPathDemo, DataPathSong, DataPathDemo;

  std::shared_ptr<engine::AudioClip> ClipSong, ClipDemo;
  std::shared_ptr<const OnsetRawData> RawDataSong, RawDataDemo;
  std::unique_ptr<KivBoolPref> UnlockedSong;
  std::unique_ptr<KivIntPref> BestScore;

  bool IsDownloading = false;
  bool IsLoading = false;
  MulticastAction<> OnTotalStart;
  MulticastAction<float> OnTotalProcess;
  MulticastAction<bool> OnTotalFinish;

  engine::Ref<KivAssetBundleDownloader> DemoDownloader, SongDownloader;
  engine::Ref<KivAssetBundleLoader> DemoLoader, SongLoader;
  std::shared_ptr<engine::AssetBundle> DemoBundle, SongBundle;

  bool IsDemoPlayable() const { return ClipDemo && RawDataDemo; }
  bool IsSongPlayable() const { return ClipSong && RawDataSong; }
  bool IsDemoAvailable() const;
  bool IsSongAvailable() const;

  void LoadDemo();
  void LoadSong();
  // Loads a package at hand into memory; onFinish(true) when the version is then playable.
  void LoadDemoWhenAvailable(std::function<void()> onStart, std::function<void(float)> onProgress,
                             std::function<void(bool)> onFinish);
  void LoadSongWhenAvailable(std::function<void()> onStart, std::function<void(float)> onProgress,
                             std::function<void(bool)> onFinish);
  // LoadSong when the full version is unlocked, else LoadDemo.
  void LoadDataGameplay();

  // Drops the loaded versions (clips, onset data, packages) so their memory can go; a later load
  // opens the package again. Nothing happens while a load runs. Whoever still holds a clip (a
  // source playing it) keeps it.
  void ReleaseLoaded();

  void CancelDownloader();
  void CancelLoader();
  void RemoveTotalAction();

  // The onset text of a package as level data: null (with the reason logged) when the text does
  // not parse or its level cannot be played.
  static std::shared_ptr<const OnsetRawData> ParsePlayableOnset(const std::string& text, const std::string& packageID);

 private:
  struct Version;
  Version Slots(bool full);
  void Load(bool full);
  void LoadAction(bool full);
  void LoadWhenAvailable(bool full, std::function<void()> onStart, std::function<void(float)> onProgress,
                         std::function<void(bool)> onFinish);
  void FinishRequest(bool success);

  engine::Ref<engine::Component> _host;
};

}  // namespace game
