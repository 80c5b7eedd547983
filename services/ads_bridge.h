#pragma once
// AdsBridge: the persistent singleton screens reach the ads through; it adds the on/off switch
// and the minimum interval between interstitials (game clock, from launch).
#include <functional>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "services/ads_manager.h"

namespace game {

class AdsBridge : public engine::Behaviour {
 public:
  static inline engine::Ref<AdsBridge> instance;

  engine::Ref<AdsManager> adsManager;  // configuration; defaults to the one on this object
  float lastTimeShowAd = 0;

  // Native preference entries.
  static int CanShowAd();
  static void SetCanShowAd(int value);
  static float TimeShowAds();
  static void SetTimeShowAds(float value);

  bool ShowInterAds(std::function<void()> onClose = {});
  bool ShowRewardAds(std::function<void()> onCompleted, std::function<void()> onFailed = {});
  void ShowBannerAds();
  void HidenBannerAds();
  bool availableBanner() const;

 protected:
  void Awake() override;
};

}  // namespace game
