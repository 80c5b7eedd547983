#pragma once
// AdsManager: drives the ad SDK — initialisation, loading with capped retries, showing, the
// callbacks of each format and revenue reporting. Screens reach it through AdsBridge.
#include <chrono>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/sdk/ad_sdk.h"

namespace engine {
class AppLifecycle;
}

namespace game {

class AdsManager : public engine::Behaviour {
 public:
  using WallClock = std::chrono::system_clock::time_point (*)();
  static constexpr float kAppOpenColdStartSeconds = 15;
  static constexpr int kMaxRetryExponent = 6;
  static constexpr float kBannerWidth = 720;
  static constexpr float kBannerCreateDelay = 0.5f;

  // Configuration of the build; left empty, they come from the settings "adsSdkKey",
  // "adsInterstitialUnitId", "adsRewardedUnitId", "adsBannerUnitId" and "adsAppOpenUnitId".
  std::string sdkKey;
  std::string adUnitIdInter, adUnitIdReward, bannerAdUnitID, appOpenId;

  int retryAttemptInter = 0, retryAttemptReward = 0, retryAttemptBanner = 0;
  bool interClosedFlag = false;
  std::function<void()> onInterClose;
  bool rewardClosedFlag = false;
  bool rewardCompletedFlag = false;
  std::function<void()> rvCompletetd, rvFailed;
  bool isBannerLoaded = false;
  float timeStart = 0;
  bool showAdsOpen = false;
  float timeLoadAds = 0;
  // The wall clock of the background timer (tests put a fake in).
  WallClock wallClock = &std::chrono::system_clock::now;

  AdsManager();

  bool ShowReward(std::function<void()> onCompleted, std::function<void()> onFailed = {});
  bool ShowInterstitial(std::function<void()> onClose);
  void ShowBanner();
  void HidenBanner();
  bool isAvailableBanner() const { return isBannerLoaded; }
  bool isAvailableVideo() const;
  bool isAvailableInter() const;
  void LoadInterstitial();
  void LoadRewardedAd();
  void DelayInitBanner();
  void LoadAppOpen();
  void ShowAdIfReady();

  // The game went to the background (true) or came back (false); called from the world's
  // AppLifecycle events (lost focus, minimised or in the background counts as away).
  void OnApplicationPause(bool paused);

  // 2^min(6, attempt) seconds.
  static float RetryDelay(int attempt);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  unsigned Phases() const override { return engine::kPhaseUpdate; }

 private:
  void OnSdkInitialized();
  void InitAppOpen();
  void InitBanner();
  void InitInterstitial();
  void InitRewarded();
  void CreateBanner();
  void CheckRewardResult();
  void InterstitialFollowUp();
  void OnAdRevenuePaid(const engine::AdInfo& info);
  // Runs action after seconds of game time, for as long as this component lives.
  void After(float seconds, std::function<void()> action);

  std::chrono::system_clock::time_point _timeStartPause;
  engine::AppLifecycle* _lifecycle = nullptr;
  int _lifecycleListener = 0;
  bool _away = false;
};

}  // namespace game
