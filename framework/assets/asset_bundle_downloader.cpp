/*
 * Downloads one asset bundle on a game object made for it and saves it under its asset id.
 * DownloadAsset builds the object and starts a routine whose callbacks keep the request, pass on
 * progress and end in Finish. Finish saves the bundle, reports the outcome and tears everything
 * down through CancelDownload, so the returned pointer must not be used after the finish handler
 * has run.
 */
#include "framework/assets/asset_bundle_downloader.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/net/web_request.h"
#include "framework/assets/func_asset_bundle.h"

namespace game {

KivAssetBundleDownloader* KivAssetBundleDownloader::DownloadAsset(std::string url, std::string assetID,
                                                                  std::function<void()> onStart,
                                                                  std::function<void(float)> onProgress,
                                                                  std::function<void(bool)> onFinish,
                                                                  float lagTimeout) {
  // Finish calls this handler without testing it, so an empty one is refused before anything is
  // created.
  if (!onFinish) {
    engine::Log::Error("KivAssetBundleDownloader: a download needs a finish handler");
    return nullptr;
  }
  // The object's name is built first, because assetID is moved from a few lines below.
  auto* go = engine::GameObject::Create(assetID + " downloading...");
  auto* downloader = go->AddComponent<KivAssetBundleDownloader>();
  downloader->_url = std::move(url);
  downloader->_assetID = std::move(assetID);
  downloader->OnStartDownload = std::move(onStart);
  downloader->OnProgressDownload = std::move(onProgress);
  downloader->OnFinishDownload = std::move(onFinish);
  downloader->_lagTimeOut = lagTimeout;
  // Keeps the transfer going when the scene it was started from is unloaded.
  engine::DontDestroyOnLoad(go);
  downloader->StartDownload();
  return downloader;
}

void KivAssetBundleDownloader::StartDownload() {
  IsDownloading = true;
  if (OnStartDownload) OnStartDownload();
  if (_downloadRoutine) StopRoutine(_downloadRoutine);
  _downloadRoutine = StartRoutine(KivFuncAssetBundle::Download(
      _url,
      [this](std::shared_ptr<engine::WebRequest> request) {
        KivFuncAssetBundle::StreamToDownloadFolder(*request, _assetID);
        // Kept because Finish saves from this request and CancelDownload disposes of it.
        WebRequest = std::move(request);
      },
      [this](float p) {
        if (OnProgressDownload) OnProgressDownload(p);
      },
      [this](bool success) { Finish(success); }, _lagTimeOut));
}

void KivAssetBundleDownloader::Finish(bool success) {
  // A completed transfer counts as success only if the save works too.
  if (success && KivFuncAssetBundle::SaveAssetBundle(WebRequest.get(), _assetID)) {
    OnFinishDownload(true);
  } else {
    // A failed transfer wrote nothing; a failed save may have left a file or its companion.
    if (success) KivFuncAssetBundle::Delete(_assetID);
    OnFinishDownload(false);
  }
  // Cleanup comes last, so the request and the object still exist while the handler runs.
  CancelDownload();
}

// Does not call the finish handler itself, so a caller that cancels must not wait for one.
void KivAssetBundleDownloader::CancelDownload() {
  IsDownloading = false;
  if (WebRequest) {
    WebRequest->Dispose();
    WebRequest.reset();
  }
  StopAllRoutines();
  _downloadRoutine = 0;
  if (gameObject()) engine::Destroy(gameObject());
}

void KivAssetBundleDownloader::OnDestroy() {
  // Covers an object destroyed without CancelDownload, which would have cleared the request
  // already.
  if (WebRequest) WebRequest->Dispose();
}

}  // namespace game
