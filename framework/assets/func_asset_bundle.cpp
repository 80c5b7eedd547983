/*
 * Keeps packages as files named by asset id, with a process-wide map in memory for those that
 * cannot be written, and supplies the coroutines for each stage of a package's use. The map is
 * keyed by the full download path, so a caller that loads a package must pass exactly
 * AssetBundleDataPath() plus the id. To stream a download, call StreamToDownloadFolder from
 * Download's onStart and SaveAssetBundle from its onFinishDownload, while the request still holds
 * its result. The coroutines take their arguments by value because they use them after suspending,
 * and they poll once per frame.
 */
#include "framework/assets/func_asset_bundle.h"

#include <chrono>
#include <filesystem>
#include <map>

#include "engine/assets/asset_bundle.h"
#include "engine/core/log.h"
#include "engine/fs/file_system.h"
#include "engine/net/web_request.h"

namespace game {

namespace fs = std::filesystem;

namespace {
// Computed once per data folder: tests and tools may point the file system at another one.
struct CachedFolder {
  fs::path base;
  std::string path;
  bool valid = false;
};

// Rebuilds the path only when base differs from the cached one: base "/data" gives
// "/data/Musics/". The result refers into the cache, so a later change of base changes the string
// behind a reference the caller has kept.
const std::string& FolderUnder(CachedFolder& cache, const fs::path& base, bool create) {
  if (!cache.valid || cache.base != base) {
    cache.base = base;
    cache.path = (base / "Musics").string() + "/";
    // Set whether or not the folder can be created, so creation is tried once per base and not on
    // every call.
    cache.valid = true;
    // A folder that cannot be made is reported when a download cannot be saved there.
    if (create) engine::FileSystem::CreateDirectory(cache.path);
  }
  return cache.path;
}

// Packages that could not be saved, by their download-folder path; they live as long as the process.
struct MemoryPackages {
  std::map<std::string, std::shared_ptr<const std::string>> byPath;
  std::string warnedFor;  // the download folder the warning was given for
};
MemoryPackages& Memory() {
  static MemoryPackages memory;
  return memory;
}
}  // namespace

const std::string& KivFuncAssetBundle::AssetBundleDataPath() {
  static CachedFolder cache;
  return FolderUnder(cache, engine::FileSystem::persistentDataPath(), true);
}

const std::string& KivFuncAssetBundle::StreamingDataPath() {
  static CachedFolder cache;
  return FolderUnder(cache, engine::FileSystem::streamingAssetsPath(), false);
}

bool KivFuncAssetBundle::IsValidAssetID(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The explicit length 3 keeps the NUL in the search set; built from the bare literal, the view
  // would end before it. "a/b" is refused, while "a..b" passes, since dots only matter when they
  // are the whole name.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool KivFuncAssetBundle::IsExist(std::string_view name) {
  if (!IsValidAssetID(name)) return false;
  const std::string path = AssetBundleDataPath() + std::string(name);
  // A package held only in memory counts as existing, because LoadBundleAsync can open it from
  // there.
  return engine::FileSystem::Exists(path) || Memory().byPath.count(path) > 0;
}

// The caller shares ownership of the bytes, so they stay valid even if Delete or a later save
// drops the map entry.
std::shared_ptr<const std::string> KivFuncAssetBundle::InMemory(const std::string& path) {
  auto it = Memory().byPath.find(path);
  return it == Memory().byPath.end() ? nullptr : it->second;
}

bool KivFuncAssetBundle::SaveAssetBundle(const engine::WebRequest* request, std::string_view name) {
  if (!request) return false;
  if (!IsValidAssetID(name)) {
    engine::Log::Warning("Refused to save a package under the name '" + std::string(name) + "'");
    return false;
  }
  const std::string path = AssetBundleDataPath() + std::string(name);
  MemoryPackages& memory = Memory();
  // A body streamed to a temporary beside the package is moved into place, never copied. (Where
  // the folder cannot be written at all the request kept its body in memory instead.)
  const std::string& streamed = request->downloadFile().string();
  std::string error;
  // An empty temporary path means the body was not streamed, so the bytes come from the request
  // itself.
  const bool saved = streamed.empty() ? engine::FileSystem::WriteAllBytes(path, request->data(), &error)
                                      : engine::FileSystem::MoveIntoPlace(streamed, path, &error);
  if (saved) {
    // LoadBundleAsync prefers a copy in memory to the file, so an older copy left here would hide
    // the package just saved.
    memory.byPath.erase(path);
    return true;
  }
  // The write or move failed, so the bytes are collected for the map: from the request, or read
  // back from the temporary. If that cannot be read either, there is nothing to keep and the save
  // fails.
  std::optional<std::string> bytes = streamed.empty() ? request->data() : engine::FileSystem::ReadAllBytes(streamed);
  if (!bytes) return false;
  // Remembering the folder, not a flag, gives one warning per data folder, however many packages
  // fail there.
  if (memory.warnedFor != AssetBundleDataPath()) {
    engine::Log::Warning("Downloaded songs are kept in memory until the game quits (" + error + ")");
    memory.warnedFor = AssetBundleDataPath();
  }
  memory.byPath[path] = std::make_shared<const std::string>(std::move(*bytes));
  return true;
}

// A refused name leaves the request untouched, so its body is not streamed; SaveAssetBundle later
// refuses the same name.
void KivFuncAssetBundle::StreamToDownloadFolder(engine::WebRequest& request, std::string_view name) {
  if (IsValidAssetID(name))
    request.SetDownloadFile(engine::FileSystem::TemporaryPathFor(AssetBundleDataPath() + std::string(name)));
}

void KivFuncAssetBundle::Delete(std::string_view name) {
  if (!IsValidAssetID(name)) return;
  const std::string path = AssetBundleDataPath() + std::string(name);
  Memory().byPath.erase(path);
  if (engine::FileSystem::Exists(path)) engine::FileSystem::Delete(path);
  if (engine::FileSystem::Exists(path + ".txt")) engine::FileSystem::Delete(path + ".txt");
}

engine::Routine KivFuncAssetBundle::Download(std::string url,
                                              std::function<void(std::shared_ptr<engine::WebRequest>)> onStart,
                                              std::function<void(float)> onDownloading,
                                              std::function<void(bool)> onFinishDownload, float lagTimeout) {
  auto request = engine::WebRequest::Get(url);
  // Handed out before the send, because the destination of the body has to be set by then.
  if (onStart) onStart(request);
  // The stall time-out is wall-clock time: a headless world's simulated clock may race ahead of
  // (or lag behind) the network.
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
  float lastProgress = 0;
  Clock::time_point lastChange = Clock::now();
  request->SendWebRequest();
  for (;;) {
    // Completion is tested before the stall, so a transfer that finished during a long frame is
    // not reported as stalled.
    if (request->isDone()) {
      const bool success = request->result() == engine::WebRequestResult::Success;
      if (!success) engine::Log::Warning("Download of " + request->url() + " failed: " + request->error());
      // The callback comes before Dispose, since it may still need the request's body or
      // temporary, as SaveAssetBundle does.
      if (onFinishDownload) onFinishDownload(success);
      request->Dispose();
      co_return;
    }
    if (lagTimeout > 0) {
      const Clock::time_point now = Clock::now();
      const float progress = request->downloadProgress();
      // Any change of progress restarts the stall timer. With lagTimeout = 10, a download that
      // stays at 0.4 for 10 seconds is aborted, while one that creeps forward every 9 seconds goes
      // on.
      if (progress != lastProgress) {
        lastProgress = progress;
        lastChange = now;
      }
      if (seconds(now - lastChange) >= lagTimeout) {
        engine::Log::Warning("Download of " + request->url() + " stalled");
        request->Abort();
        if (onFinishDownload) onFinishDownload(false);
        request->Dispose();
        co_return;
      }
    }
    if (onDownloading) onDownloading(request->downloadProgress());
    co_await engine::NextFrame();
  }
}

engine::Routine KivFuncAssetBundle::LoadBundleAsync(
    std::string path, std::function<void(std::shared_ptr<engine::AssetBundleCreateRequest>)> onStart,
    std::function<void(float)> onProcess, std::function<void(std::shared_ptr<engine::AssetBundle>)> onFinish) {
  // The copy in memory wins over a file at the same path, which may be an older package that could
  // not be replaced.
  auto kept = InMemory(path);
  auto request = kept ? engine::AssetBundle::LoadFromMemoryAsync(fs::path(path).filename().string(), std::move(kept))
                      : engine::AssetBundle::LoadFromFileAsync(path);
  if (onStart) onStart(request);
  // Progress is reported only while the request is unfinished, so the last value may be below 1;
  // callers should take onFinish, not a progress of 1, as the end.
  while (!request->isDone()) {
    if (onProcess) onProcess(request->progress());
    co_await engine::NextFrame();
  }
  if (onFinish) onFinish(request->assetBundle());
}

engine::Routine KivFuncAssetBundle::LoadObjectInBundleAsync(
    std::shared_ptr<engine::AssetBundle> bundle, std::function<void(std::shared_ptr<engine::AssetBundleRequest>)> onStart,
    std::function<void(float)> onProcess, std::function<void(AssetList)> onFinish) {
  if (!bundle) {
    // No package yields an empty list, which the caller cannot tell from a package without assets.
    if (onFinish) onFinish({});
    co_return;
  }
  auto request = bundle->LoadAllAssetsAsync();
  if (onStart) onStart(request);
  while (!request->isDone()) {
    if (onProcess) onProcess(request->progress());
    co_await engine::NextFrame();
  }
  if (onFinish) onFinish(request->allAssets());
}

// The coroutine's own bundle argument keeps the package referenced until the unload is over.
// onFinish also runs for a null bundle, so a caller waiting for it is not left hanging.
engine::Routine KivFuncAssetBundle::UnloadBundleAsync(std::shared_ptr<engine::AssetBundle> bundle,
                                                       std::function<void()> onFinish) {
  if (bundle) {
    auto unloaded = engine::WaitFor(bundle->UnloadAsync(true));  // named first: see engine/core/routine.h
    co_await unloaded;
  }
  if (onFinish) onFinish();
}

}  // namespace game
