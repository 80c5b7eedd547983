/*
 * Runs a load as two chained routines: StartLoad opens the package, its finish callback Opened
 * starts a second routine for the assets, and the end of that one reports the list. Success and
 * failure both report first and then go through CancelLoad, which stops the routines and destroys
 * the object. The callbacks capture this, so they must not run after the component is gone, and a
 * caller must not use the returned pointer after OnFinishLoader.
 */
#include "framework/assets/asset_bundle_loader.h"

#include <algorithm>

#include "engine/assets/asset_bundle.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace game {

KivAssetBundleLoader* KivAssetBundleLoader::LoadAsset(std::string path, std::string assetID,
                                                      std::function<void()> onStart,
                                                      std::function<void(float)> onProgress,
                                                      std::function<void(std::shared_ptr<engine::AssetBundle>)> onBundle,
                                                      std::function<void(std::optional<AssetList>)> onFinish) {
  auto* go = engine::GameObject::Create(assetID + " loading...");
  auto* loader = go->AddComponent<KivAssetBundleLoader>();
  loader->_path = std::move(path);
  loader->_assetID = std::move(assetID);
  loader->OnStartLoader = std::move(onStart);
  loader->OnProgressLoader = std::move(onProgress);
  loader->OnFinishBundle = std::move(onBundle);
  loader->OnFinishLoader = std::move(onFinish);
  engine::DontDestroyOnLoad(go);
  // OnStartLoader runs inside this call, so before the caller has received the returned pointer.
  loader->StartLoad();
  return loader;
}

void KivAssetBundleLoader::Progress(float p) {
  if (OnProgressLoader) OnProgressLoader(p);
}

void KivAssetBundleLoader::StartLoad() {
  IsLoading = true;
  if (OnStartLoader) OnStartLoader();
  // Calling StartLoad again drops the load in progress, so that two chains do not report to the
  // same callbacks.
  StopAllRoutines();
  _loadObjectRoutine = 0;
  _loadRoutine = StartRoutine(KivFuncAssetBundle::LoadBundleAsync(
      _path, [this](std::shared_ptr<engine::AssetBundleCreateRequest> r) { OpenRequest = std::move(r); },
      [this](float p) { Progress(0.75f * std::clamp(p, 0.0f, 1.0f)); },
      [this](std::shared_ptr<engine::AssetBundle> bundle) { Opened(std::move(bundle)); }));
}

void KivAssetBundleLoader::Opened(std::shared_ptr<engine::AssetBundle> bundle) {
  if (!bundle) {
    // Deleted before anything is reported, so a callback that asks IsExist already finds the
    // package gone.
    KivFuncAssetBundle::Delete(_assetID);
    if (OnFinishBundle) OnFinishBundle(nullptr);
    if (OnFinishLoader) OnFinishLoader(std::nullopt);
    CancelLoad();
    return;
  }
  if (OnFinishBundle) OnFinishBundle(bundle);
  // With half of the assets loaded, q = 0.5 is reported as 0.75 + 0.125 = 0.875.
  _loadObjectRoutine = StartRoutine(KivFuncAssetBundle::LoadObjectInBundleAsync(
      bundle, nullptr, [this](float q) { Progress(0.75f + 0.25f * std::clamp(q, 0.0f, 1.0f)); },
      [this](AssetList assets) {
        if (OnFinishLoader) OnFinishLoader(std::move(assets));
        CancelLoad();
      }));
}

void KivAssetBundleLoader::CancelLoad() {
  IsLoading = false;
  StopAllRoutines();
  _loadRoutine = _loadObjectRoutine = 0;
  if (gameObject()) engine::Destroy(gameObject());
}

}  // namespace game
