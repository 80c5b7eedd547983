#include "songs/song_info.h"

#include <algorithm>

#include "engine/assets/asset_bundle.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "framework/assets/asset_bundle_downloader.h"
#include "framework/assets/asset_bundle_loader.h"
#include "framework/core/event_id.h"
#include "level/game_music_data.h"
#include "level/level_check.h"
#include "level/onset_raw_data.h"
#include "songs/song_description.h"

namespace game {

// The members of one version, so the demo and the full version share one implementation.
struct SongInfo::Version {
  const std::string& id;
  const std::string& url;
  const std::string& path;
  std::shared_ptr<engine::AudioClip>& clip;
  std::shared_ptr<const OnsetRawData>& raw;
  engine::Ref<KivAssetBundleDownloader>& downloader;
  engine::Ref<KivAssetBundleLoader>& loader;
  std::shared_ptr<engine::AssetBundle>& bundle;
  bool playable() const { return clip && raw; }
};

SongInfo::Version SongInfo::Slots(bool full) {
  if (full) return {AssetID, URLPathSong, DataPathSong, ClipSong, RawDataSong, SongDownloader, SongLoader, SongBundle};
  return {AssetDemoID, URLPathDemo, DataPathDemo, ClipDemo, RawDataDemo, DemoDownloader, DemoLoader, DemoBundle};
}

void SongInfo::Initialize(const SongDescription& d, engine::Component* host) {
  AssetID = d.AssetID;
  SongName = d.SongName;
  Author = d.Author;
  CoinUnlock = d.CoinUnlock;
  Category = d.Category;
  IsBuiltin = d.IsBuiltin;
  IsImported = d.IsImported;
  URLPathSong = d.URLPathSong;
  URLPathDemo = d.URLPathDemo;
  AssetDemoID = AssetID + std::string(SongFileExtension::DemoSong);
  const std::string& folder = IsBuiltin ? KivFuncAssetBundle::StreamingDataPath() : KivFuncAssetBundle::AssetBundleDataPath();
  DataPathSong = folder + AssetID;
  DataPathDemo = folder + AssetDemoID;
  UnlockedSong = std::make_unique<KivBoolPref>("SongInfo_Unlocked_" + AssetID, false, true);
  // The player's own songs play in full from the start; set before anything announces or listens
  // for unlocks, so they count towards no achievement.
  if (d.IsImported && !UnlockedSong->GetValue()) UnlockedSong->SetValue(true);
  UnlockedSong->SetupEventDispatcher(std::string(KivEventID::Song_UnlockSong) + AssetID);
  BestScore = std::make_unique<KivIntPref>("SongInfo_BestScore_" + AssetID, 0, true);
  _host = host;
}

bool SongInfo::IsDemoAvailable() const { return IsBuiltin || KivFuncAssetBundle::IsExist(AssetDemoID); }
bool SongInfo::IsSongAvailable() const { return IsBuiltin || KivFuncAssetBundle::IsExist(AssetID); }

void SongInfo::LoadDemo() { Load(false); }
void SongInfo::LoadSong() { Load(true); }

void SongInfo::LoadDataGameplay() {
  if (UnlockedSong && UnlockedSong->GetValue())
    LoadSong();
  else
    LoadDemo();
}

void SongInfo::Load(bool full) {
  Version v = Slots(full);
  // The full version is reloaded whenever it is not playable; the demo only when no package is
  // loaded. Either way a loaded package whose file has gone is unloaded first.
  const bool fileThere = KivFuncAssetBundle::IsExist(v.id);
  const bool loadNow = full ? (fileThere || !v.playable()) : (fileThere || !v.bundle);
  if (loadNow) {
    LoadAction(full);
    return;
  }
  v.raw.reset();
  v.clip.reset();
  auto bundle = std::exchange(v.bundle, nullptr);
  if (engine::Component* host = _host.Get(); host && host->isActiveAndEnabled()) {
    host->StartRoutine(KivFuncAssetBundle::UnloadBundleAsync(bundle, [this, full] { LoadAction(full); }));
  } else {
    if (bundle) bundle->UnloadAsync(true);
    LoadAction(full);
  }
}

void SongInfo::LoadAction(bool full) {
  Version v = Slots(full);
  const bool fileThere = KivFuncAssetBundle::IsExist(v.id);
  if (v.playable() && (IsBuiltin || fileThere)) {
    OnTotalStart();
    FinishRequest(true);
    return;
  }
  if (!IsBuiltin && !fileThere) {
    if (auto* previous = v.downloader.Get()) previous->CancelDownload();
    v.downloader = KivAssetBundleDownloader::DownloadAsset(
        v.url, v.id,
        [this] {
          IsDownloading = true;
          OnTotalStart();
        },
        [this](float p) { OnTotalProcess(0.7f * std::clamp(p, 0.0f, 1.0f)); },
        [this, full](bool success) {
          if (success) {
            LoadWhenAvailable(
                full, nullptr, [this](float q) { OnTotalProcess(0.7f + 0.3f * std::clamp(q, 0.0f, 1.0f)); },
                [this](bool s) { FinishRequest(s); });
          } else {
            FinishRequest(false);
          }
          IsDownloading = false;
        },
        DownloadLagTimeout);
    return;
  }
  LoadWhenAvailable(
      full, [this] { OnTotalStart(); }, [this](float q) { OnTotalProcess(q); }, [this](bool s) { FinishRequest(s); });
}

void SongInfo::LoadDemoWhenAvailable(std::function<void()> onStart, std::function<void(float)> onProgress,
                                     std::function<void(bool)> onFinish) {
  LoadWhenAvailable(false, std::move(onStart), std::move(onProgress), std::move(onFinish));
}

void SongInfo::LoadSongWhenAvailable(std::function<void()> onStart, std::function<void(float)> onProgress,
                                     std::function<void(bool)> onFinish) {
  LoadWhenAvailable(true, std::move(onStart), std::move(onProgress), std::move(onFinish));
}

void SongInfo::LoadWhenAvailable(bool full, std::function<void()> onStart, std::function<void(float)> onProgress,
                                 std::function<void(bool)> onFinish) {
  Version v = Slots(full);
  if (v.playable() || (!IsBuiltin && !KivFuncAssetBundle::IsExist(v.id))) {
    // Nothing to load: ready only if the version is in memory (a package that vanished is not).
    if (auto* loader = v.loader.Get()) loader->CancelLoad();
    if (onFinish) onFinish(v.playable());
    return;
  }
  if (auto* previous = v.loader.Get()) previous->CancelLoad();
  v.loader = KivAssetBundleLoader::LoadAsset(
      v.path, v.id,
      [this, onStart] {
        IsLoading = true;
        if (onStart) onStart();
      },
      onProgress, [this, full](std::shared_ptr<engine::AssetBundle> bundle) { Slots(full).bundle = std::move(bundle); },
      [this, full, onFinish](std::optional<AssetList> assets) {
        Version slots = Slots(full);
        if (assets) {
          auto text = KivFuncAssetBundle::LoadObject<engine::TextAsset>(*assets);
          slots.raw = text ? ParsePlayableOnset(text->text(), slots.id) : nullptr;
          slots.clip = KivFuncAssetBundle::LoadObject<engine::AudioClip>(*assets);
          if (!text || !slots.clip) engine::Log::Warning("Package " + slots.id + " lacks its text or its audio");
          // A download that opens but cannot be played is as broken as one that does not open:
          // it goes, so the next request downloads it again.
          if (!slots.playable() && !IsBuiltin) KivFuncAssetBundle::Delete(slots.id);
        }
        IsLoading = false;
        // A package that opened but gave no playable version is a failed load, not a success.
        if (onFinish) onFinish(assets && slots.playable());
      });
}

std::shared_ptr<const OnsetRawData> SongInfo::ParsePlayableOnset(const std::string& text, const std::string& packageID) {
  OnsetParseResult parsed = OnsetRawData::Parse(text);
  if (!parsed) {
    engine::Log::Warning("Onset text of " + packageID + " cannot be parsed: " + parsed.error);
    return nullptr;
  }
  GameMusicData level(parsed.data);
  if (auto reason = FindUnplayableReason(level)) {
    engine::Log::Warning("Level of " + packageID + " cannot be played: " + *reason);
    return nullptr;
  }
  return parsed.data;
}

void SongInfo::FinishRequest(bool success) {
  // The request's handlers go before they run, so a handler may start a new request of its own.
  MulticastAction<bool> finish = std::move(OnTotalFinish);
  RemoveTotalAction();
  finish(success);
}

void SongInfo::ReleaseLoaded() {
  if (IsLoading) return;
  ClipSong.reset();
  ClipDemo.reset();
  RawDataSong.reset();
  RawDataDemo.reset();
  for (auto* bundle : {&SongBundle, &DemoBundle})
    if (auto b = std::exchange(*bundle, nullptr)) b->UnloadAsync(false);  // a playing clip keeps sounding
}

void SongInfo::CancelDownloader() {
  for (auto* d : {DemoDownloader.Get(), SongDownloader.Get()})
    if (d && d->IsDownloading) d->CancelDownload();
  IsDownloading = false;  // a cancelled download reports nothing; this is its end
}

void SongInfo::CancelLoader() {
  for (auto* l : {DemoLoader.Get(), SongLoader.Get()})
    if (l && l->IsLoading) l->CancelLoad();
  IsLoading = false;
}

void SongInfo::RemoveTotalAction() {
  OnTotalStart.Clear();
  OnTotalProcess.Clear();
  OnTotalFinish.Clear();
}

}  // namespace game
