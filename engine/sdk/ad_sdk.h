#pragma once
// AdSdk: what the game needs from an ad SDK (interstitial, rewarded, banner and app-open formats,
// their callbacks and revenue records). Callbacks arrive on the main thread, in the async step of
// the frame; Current() is the SDK of the running world (the house-ad SDK here).
#include <functional>
#include <string>

#include "engine/core/color.h"

namespace engine {

enum class AdFormat { Interstitial, Rewarded, Banner, AppOpen, MRec };
enum class BannerPosition { TopCenter, BottomCenter };

const char* AdFormatName(AdFormat format);

struct AdInfo {
  std::string networkName;
  std::string adUnitIdentifier;
  std::string adFormat;
  double revenue = 0;  // US dollars
};

struct AdError {
  int code = 0;
  std::string message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

// The callbacks of one format. Any may be empty.
struct AdCallbacks {
  std::function<void(const std::string& adUnitId, const AdInfo&)> onLoaded;
  std::function<void(const std::string& adUnitId, const AdError&)> onLoadFailed;
  std::function<void(const std::string& adUnitId, const AdInfo&)> onDisplayed;
  std::function<void(const std::string& adUnitId, const AdError&, const AdInfo&)> onDisplayFailed;
  std::function<void(const std::string& adUnitId, const AdInfo&)> onClicked;
  std::function<void(const std::string& adUnitId, const AdInfo&)> onHidden;
  std::function<void(const std::string& adUnitId, const AdInfo&)> onRevenuePaid;
  std::function<void(const std::string& adUnitId, const AdReward&, const AdInfo&)> onRewardReceived;
};

class AdSdk {
 public:
  virtual ~AdSdk() = default;
  static AdSdk& Current();

  // The name analytics records as the ad platform.
  virtual std::string PlatformName() const = 0;

  virtual void SetSdkInitializedCallback(std::function<void()> callback) = 0;
  virtual void SetSdkKey(std::string key) = 0;
  virtual void InitializeSdk() = 0;
  virtual bool IsInitialized() const = 0;

  virtual AdCallbacks& Callbacks(AdFormat format) = 0;

  // Full-screen formats (interstitial, rewarded, app-open).
  virtual void LoadAd(AdFormat format, const std::string& adUnitId) = 0;
  virtual bool IsAdReady(AdFormat format, const std::string& adUnitId) const = 0;
  virtual void ShowAd(AdFormat format, const std::string& adUnitId) = 0;

  // Banners: created (and loaded) at a position, shown and hidden.
  virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
  virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) = 0;
  virtual void SetBannerWidth(const std::string& adUnitId, float width) = 0;
  virtual void SetBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;
  // How much of the screen's edge a shown banner takes, in canvas reference units (a 1080 x 2160
  // canvas): the room screens keep free for it.
  virtual float BannerHeight() const { return 0; }
};

}  // namespace engine
