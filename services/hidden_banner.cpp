/*
 * Hides the banner on activation, skipping bg or the bridge if absent.
 */
#include "services/hidden_banner.h"

#include "services/ads_bridge.h"

namespace game {

void HiddenBanner::OnEnable() {
  if (bg) bg->SetActive(false);
  if (AdsBridge* bridge = AdsBridge::instance.Get()) bridge->HidenBannerAds();
}

}  // namespace game
