#include "services/show_banner.h"

#include "engine/core/settings.h"
#include "engine/core/transform.h"
#include "engine/sdk/ad_sdk.h"
#include "services/ads_bridge.h"
#include "services/kiv_web_requests.h"
#include "services/pellar_bridge.h"

namespace game {

void ShowBanner::Awake() { instance = this; }

void ShowBanner::OnEnable() {
  int probe = ++_probe;
  _waitingForLoad = false;
  engine::Ref<ShowBanner> self(this);
  KivWebRequests::GetHtmlFromUrl(engine::Settings::String("connectivityProbeUrl").value_or(""),
                                 [self, probe](const std::string& html) {
                                   if (self && self->_probe == probe && self->isActiveAndEnabled()) self->Apply(!html.empty());
                                 });
}

void ShowBanner::Apply(bool connected) {
  AdsBridge* bridge = AdsBridge::instance.Get();
  const bool loaded = bridge && bridge->adsManager && bridge->adsManager->isBannerLoaded;
  _waitingForLoad = connected && !loaded;
  if (connected && loaded) {
    bridge->ShowBannerAds();
    if (panelBlack) panelBlack->SetActive(true);
    // The room goes only where a banner really shows: the ad switches may keep it off.
    const bool allowed = AdsBridge::CanShowAd() == 1 && PellarBridge::CanShowAd() == 1;
    Reserve(allowed ? engine::AdSdk::Current().BannerHeight() : 0);
  } else {
    Hide();
    Reserve(0);
  }
}

void ShowBanner::Update() {
  if (!_waitingForLoad) return;
  AdsBridge* bridge = AdsBridge::instance.Get();
  if (bridge && bridge->adsManager && bridge->adsManager->isBannerLoaded) Apply(true);
}

void ShowBanner::Hide() {
  if (AdsBridge* bridge = AdsBridge::instance.Get()) bridge->HidenBannerAds();
  if (panelBlack) panelBlack->SetActive(false);
}

void ShowBanner::Reserve(float height) {
  const float rise = height - _reserved;
  if (rise == 0) return;
  _reserved = height;
  // With stretched anchors the bottom edge sits at anchoredPosition - sizeDelta * pivot: this
  // moves it alone, the top edge staying where it is.
  for (engine::RectTransform* area : contentAreas) {
    if (!area) continue;
    area->sizeDelta.y -= rise;
    area->anchoredPosition.y += rise * (1 - area->pivot.y);
  }
}

// The content areas may be gone already (children go first): only the banner is hidden.
void ShowBanner::OnDestroy() { Hide(); }

}  // namespace game
