/*
 * Decides whether an ad may be shown, then passes the request to the ads manager. An interstitial
 * must pass this switch, the one in PellarBridge, the interval and the manager's own readiness
 * check, in that order. Banners need only the two switches, and rewarded videos skip both.
 */
#include "services/ads_bridge.h"

#include "engine/core/time.h"
#include "engine/prefs/preference_store.h"
#include "framework/core/singleton.h"
#include "services/pellar_bridge.h"

namespace game {

int AdsBridge::CanShowAd() { return engine::PreferenceStore::GetInt("Applovin_CanShowAd", 1); }
void AdsBridge::SetCanShowAd(int value) { engine::PreferenceStore::SetInt("Applovin_CanShowAd", value); }
float AdsBridge::TimeShowAds() { return engine::PreferenceStore::GetFloat("Applovin_TimeShowAds", 45); }
void AdsBridge::SetTimeShowAds(float value) { engine::PreferenceStore::SetFloat("Applovin_TimeShowAds", value); }

void AdsBridge::Awake() {
  if (!detail::ClaimSingleton<AdsBridge>(instance, this)) return;
  engine::DontDestroyOnLoad(gameObject());
  if (!adsManager) adsManager = GetComponent<AdsManager>();
}

bool AdsBridge::ShowInterAds(std::function<void()> onClose) {
  if (CanShowAd() != 1) return false;
  if (PellarBridge::CanShowAd() != 1) return false;
  float now = engine::Time::time();
  // lastTimeShowAd starts at 0, so with the default of 45 a request at 30 s is refused, one at 50
  // s may show, and the next must wait until 95 s.
  if (now - lastTimeShowAd < TimeShowAds()) return false;
  if (!adsManager || !adsManager->ShowInterstitial(std::move(onClose))) return false;
  // Stamped only after a successful show, so a refused request does not restart the interval.
  lastTimeShowAd = now;
  return true;
}

bool AdsBridge::ShowRewardAds(std::function<void()> onCompleted, std::function<void()> onFailed) {
  return adsManager && adsManager->ShowReward(std::move(onCompleted), std::move(onFailed));
}

void AdsBridge::ShowBannerAds() {
  if (CanShowAd() == 1 && PellarBridge::CanShowAd() == 1 && adsManager) adsManager->ShowBanner();
}

void AdsBridge::HidenBannerAds() {
  if (adsManager) adsManager->HidenBanner();
}

bool AdsBridge::availableBanner() const { return adsManager && adsManager->isAvailableBanner(); }

}  // namespace game
