#pragma once
// PellarBridge: the persistent singleton of the publisher's services — analytics and remote
// settings, the cross-promotion badge, the store link for rating, and two ad switches.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "services/analytics_manager.h"
#include "services/promotion_manager.h"

namespace game {

class PellarBridge : public engine::Behaviour {
 public:
  static inline engine::Ref<PellarBridge> instance;

  std::string url;  // the store page; from the "storeUrl" setting when left empty
  engine::Ref<AnalyticsManager> analytics;
  engine::Ref<PromotionManager> promo;
  float lastTimeShowAd = 0;

  // Native preference entries.
  static int CanShowAd();
  static void SetCanShowAd(int value);
  static float TimeShowAds();
  static void SetTimeShowAds(float value);
  static float TimeShowAOA();
  static void SetTimeShowAOA(float value);

  void LogEvent(std::string_view name);
  std::string GetConfig(std::string_view key) const;
  void RateGame();
  void ShareGame() {}
  void SetCrosspromotionPosition(CrossPromotionPosition position);
  void ShowPromotion();
  void HidePromotion();
  PromotionManager* Crosspromotion() const { return promo.Get(); }

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace game
