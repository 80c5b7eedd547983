/*
 * Holds the badge's content and works out whether and where it is drawn. SetData starts a download
 * whose callback fills TextureLoaded later, so BadgeRect returns nothing until a first image has
 * arrived, even with canShow set. Visibility and corner are plain fields that PellarBridge writes
 * directly.
 */
#include "services/promotion_manager.h"

#include "engine/core/log.h"
#include "engine/sdk/analytics_sdk.h"
#include "engine/sdk/url_opener.h"
#include "services/kiv_web_requests.h"

namespace game {

void PromotionManager::SetData(std::string url, std::string imageUrl, float width, float height) {
  CrossPromotionUrl = std::move(url);
  ImageUrl = std::move(imageUrl);
  size = {width, height};
  if (ImageUrl.empty()) return;
  engine::Ref<PromotionManager> self(this);
  KivWebRequests::GetTexture(
      ImageUrl, [](const std::string& error) { engine::Log::Warning("Cross promotion image failed: " + error); },
      [self](std::shared_ptr<const std::string> texture) {
        // The component may be gone when the download answers, so the reference is tested before
        // the write.
        if (self) self->TextureLoaded = std::move(texture);
      });
}

std::optional<engine::Rect> PromotionManager::BadgeRect(float screenWidth, float screenHeight) const {
  if (!canShow || !TextureLoaded) return std::nullopt;
  bool left = position == CrossPromotionPosition::TopLeft || position == CrossPromotionPosition::BottomLeft;
  bool top = position == CrossPromotionPosition::TopLeft || position == CrossPromotionPosition::TopRight;
  // A 200 by 100 badge at BottomRight of a 1080 by 1920 screen gets x = 1080 - 200 - 10 = 870 and
  // y = 1920 - 100 - 10 = 1810.
  float x = left ? kMargin : screenWidth - size.x - kMargin;
  float y = top ? kMargin : screenHeight - size.y - kMargin;
  return engine::Rect{x, y, size.x, size.y};
}

void PromotionManager::OnBadgeClick() {
  engine::UrlOpener::Open(CrossPromotionUrl);
  engine::AnalyticsSdk::Current().LogEvent("click_cross_promotion");
}

}  // namespace game
