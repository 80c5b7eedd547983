#pragma once
// KivAssetBundleLoader: opens one package file and loads all its assets, on a scene object of its
// own that survives scene loads and is destroyed when the work ends or is cancelled. Progress runs
// 0..0.75 while the package opens and 0.75..1 while its assets load. A package that cannot be
// opened is taken for a broken download and deleted from the download folder.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "framework/assets/func_asset_bundle.h"

namespace engine {
class AssetBundle;
class AssetBundleCreateRequest;
}  // namespace engine

namespace game {

class KivAssetBundleLoader : public engine::Component {
 public:
  // Creates the object (named assetID + " loading..."), stores the arguments and starts.
  static KivAssetBundleLoader* LoadAsset(std::string path, std::string assetID, std::function<void()> onStart,
                                         std::function<void(float)> onProgress,
                                         std::function<void(std::shared_ptr<engine::AssetBundle>)> onBundle,
                                         std::function<void(std::optional<AssetList>)> onFinish);

  void StartLoad();
  // Stops and destroys the object; reports nothing.
  void CancelLoad();

  bool IsLoading = false;
  std::shared_ptr<engine::AssetBundleCreateRequest> OpenRequest;
  std::function<void()> OnStartLoader;
  std::function<void(float)> OnProgressLoader;
  // The opened package, or null when it cannot be opened.
  std::function<void(std::shared_ptr<engine::AssetBundle>)> OnFinishBundle;
  // Once, at the end: every asset of the package, or nullopt on failure.
  std::function<void(std::optional<AssetList>)> OnFinishLoader;

 private:
  void Opened(std::shared_ptr<engine::AssetBundle> bundle);
  void Progress(float p);

  std::string _path;
  std::string _assetID;
  engine::RoutineId _loadRoutine = 0;
  engine::RoutineId _loadObjectRoutine = 0;
};

}  // namespace game
