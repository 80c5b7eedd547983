/*
 * Gives the game one persistent object for reaching analytics, the cross-promotion badge and the
 * store page, plus static accessors for ad values in the preference store. Awake claims the shared
 * instance and fills in what was left unset; the forwarding methods then do nothing when their
 * component is absent. The static accessors use only the store, so they need no instance.
 */
#include "services/pellar_bridge.h"

#include "engine/core/application.h"
#include "engine/core/settings.h"
#include "engine/prefs/preference_store.h"
#include "engine/sdk/url_opener.h"
#include "framework/core/singleton.h"

namespace game {

namespace {
constexpr const char* kCanShowAd = "CanShowAd";
constexpr const char* kTimeShowAds = "TimeShowAds";
constexpr const char* kTimeShowAOA = "TimeShowAOA";
}  // namespace

// An absent key reads as 1, the value ShowBanner tests for, so this switch is on until another
// number is stored.
int PellarBridge::CanShowAd() { return engine::PreferenceStore::GetInt(kCanShowAd, 1); }
void PellarBridge::SetCanShowAd(int value) { engine::PreferenceStore::SetInt(kCanShowAd, value); }
float PellarBridge::TimeShowAds() { return engine::PreferenceStore::GetFloat(kTimeShowAds, 45); }
void PellarBridge::SetTimeShowAds(float value) { engine::PreferenceStore::SetFloat(kTimeShowAds, value); }
float PellarBridge::TimeShowAOA() { return engine::PreferenceStore::GetFloat(kTimeShowAOA, 10); }
void PellarBridge::SetTimeShowAOA(float value) { engine::PreferenceStore::SetFloat(kTimeShowAOA, value); }

void PellarBridge::Awake() {
  // An object that fails the claim leaves here, before it is made persistent or looks up its
  // components.
  if (!detail::ClaimSingleton<PellarBridge>(instance, this)) return;
  engine::DontDestroyOnLoad(gameObject());
  if (url.empty()) url = engine::Settings::String("storeUrl").value_or("");
  if (!analytics) analytics = GetComponent<AnalyticsManager>();
  if (!promo) promo = GetComponent<PromotionManager>();
}

void PellarBridge::Start() { engine::Application::targetFrameRate = 60; }

void PellarBridge::LogEvent(std::string_view name) {
  if (analytics) analytics->LogGameEvent(name);
}

std::string PellarBridge::GetConfig(std::string_view key) const {
  return analytics ? analytics->GetConfigData(key) : std::string();
}

void PellarBridge::RateGame() { engine::UrlOpener::Open(url); }

void PellarBridge::SetCrosspromotionPosition(CrossPromotionPosition position) {
  if (promo) promo->position = position;
}
void PellarBridge::ShowPromotion() {
  if (promo) promo->canShow = true;
}
void PellarBridge::HidePromotion() {
  if (promo) promo->canShow = false;
}

}  // namespace game
