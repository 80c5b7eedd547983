#include "services/show_banner.h"

#include "engine/core/settings.h"
#include "services/ads_bridge.h"
#include "services/kiv_web_requests.h"

namespace game {

void ShowBanner::Awake() { instance = this; }

void ShowBanner::OnEnable() {
  int probe = ++_probe;
  engine::Ref<ShowBanner> self(this);
  KivWebRequests::GetHtmlFromUrl(engine::Settings::String("connectivityProbeUrl").value_or(""),
                                 [self, probe](const std::string& html) {
                                   if (self && self->_probe == probe && self->isActiveAndEnabled()) self->Apply(!html.empty());
                                 });
}

void ShowBanner::Apply(bool connected) {
  AdsBridge* bridge = AdsBridge::instance.Get();
  if (connected && bridge && bridge->adsManager && bridge->adsManager->isBannerLoaded) {
    bridge->ShowBannerAds();
    if (panelBlack) panelBlack->SetActive(true);
  } else {
    Hide();
  }
}

void ShowBanner::Hide() {
  if (AdsBridge* bridge = AdsBridge::instance.Get()) bridge->HidenBannerAds();
  if (panelBlack) panelBlack->SetActive(false);
}

void ShowBanner::OnDestroy() { Hide(); }

}  // namespace game
