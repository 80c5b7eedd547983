#pragma once
// KivAssetBundleDownloader: one package download on a scene object of its own that survives scene
// loads and is destroyed when the download ends or is cancelled. Used once.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"

namespace engine {
class WebRequest;
}

namespace game {

class KivAssetBundleDownloader : public engine::Component {
 public:
  // Creates the object (named assetID + " downloading..."), stores the arguments and starts.
  // onFinish is required: without it nothing is started and null is returned.
  static KivAssetBundleDownloader* DownloadAsset(std::string url, std::string assetID, std::function<void()> onStart,
                                                 std::function<void(float)> onProgress,
                                                 std::function<void(bool)> onFinish, float lagTimeout);

  void StartDownload();
  // Stops the transfer and destroys the object; reports nothing.
  void CancelDownload();

  bool IsDownloading = false;
  std::shared_ptr<engine::WebRequest> WebRequest;
  std::function<void()> OnStartDownload;
  std::function<void(float)> OnProgressDownload;
  // Once, at the end: true when the package was downloaded and saved.
  std::function<void(bool)> OnFinishDownload;

 protected:
  void OnDestroy() override;

 private:
  void Finish(bool success);

  std::string _assetID;
  std::string _url;
  float _lagTimeOut = 0;
  engine::RoutineId _downloadRoutine = 0;
};

}  // namespace game
