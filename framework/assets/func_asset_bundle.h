#pragma once
// KivFuncAssetBundle: where song packages live on the device, saving and deleting them, and the
// step routines that download, open, load and unload a package with progress reports.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/routine.h"

namespace engine {
class AssetBundle;
class AssetBundleCreateRequest;
class AssetBundleRequest;
class WebRequest;
}  // namespace engine

namespace game {

using AssetList = std::vector<std::shared_ptr<engine::Asset>>;

class KivFuncAssetBundle {
 public:
  // The persistent data folder + "/Musics/", created the first time it is asked for.
  static const std::string& AssetBundleDataPath();
  // The shipped data folder + "/Musics/".
  static const std::string& StreamingDataPath();

  // An asset id names a file inside the download folder and nothing else: it must not be empty,
  // "." or "..", nor hold a slash, a backslash or a NUL.
  static bool IsValidAssetID(std::string_view name);
  static bool IsExist(std::string_view name);
  // Writes every byte the request received to the download folder under name, replacing the old
  // file in one step. When the folder cannot be written (a read-only data folder) the package is
  // kept in memory until the process ends instead, with one warning. False with no request or a
  // refused name.
  static bool SaveAssetBundle(const engine::WebRequest* request, std::string_view name);
  // Before the request is sent: its body goes to a temporary beside name in the download folder
  // (the size limit of web requests applies), which SaveAssetBundle then moves into place.
  static void StreamToDownloadFolder(engine::WebRequest& request, std::string_view name);
  // Removes name and name + ".txt" from the download folder, each if it exists, and from memory.
  static void Delete(std::string_view name);
  // The bytes of a package kept in memory under its download-folder path, or null.
  static std::shared_ptr<const std::string> InMemory(const std::string& path);

  // A stall is no progress for lagTimeout seconds of wall-clock time (also in a headless world
  // whose clock is simulated); 0 or less never times out.
  static engine::Routine Download(std::string url, std::function<void(std::shared_ptr<engine::WebRequest>)> onStart,
                                  std::function<void(float)> onDownloading, std::function<void(bool)> onFinishDownload,
                                  float lagTimeout);
  static engine::Routine LoadBundleAsync(std::string path,
                                         std::function<void(std::shared_ptr<engine::AssetBundleCreateRequest>)> onStart,
                                         std::function<void(float)> onProcess,
                                         std::function<void(std::shared_ptr<engine::AssetBundle>)> onFinish);
  static engine::Routine LoadObjectInBundleAsync(std::shared_ptr<engine::AssetBundle> bundle,
                                                 std::function<void(std::shared_ptr<engine::AssetBundleRequest>)> onStart,
                                                 std::function<void(float)> onProcess,
                                                 std::function<void(AssetList)> onFinish);
  // Unloads the package together with every asset loaded from it.
  static engine::Routine UnloadBundleAsync(std::shared_ptr<engine::AssetBundle> bundle, std::function<void()> onFinish);

  // The first entry that is a T still loaded, or null.
  template <class T>
  static std::shared_ptr<T> LoadObject(const AssetList& objects) {
    for (const auto& o : objects)
      if (auto t = std::dynamic_pointer_cast<T>(o); t && t->isLoaded()) return t;
    return nullptr;
  }
};

}  // namespace game
