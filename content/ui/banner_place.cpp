#include "content/ui/banner_place.h"

#include "content/ui/theme.h"
#include "content/ui/ui_build.h"
#include "engine/core/transform.h"
#include "engine/sdk/ad_sdk.h"
#include "engine/ui/image.h"
#include "services/hidden_banner.h"
#include "services/show_banner.h"

namespace game::content::ui {

void CarryBanner(engine::GameObject* screenRoot, std::initializer_list<engine::GameObject*> contentAreas) {
  auto* banner = screenRoot->AddComponent<ShowBanner>();
  for (engine::GameObject* area : contentAreas) banner->contentAreas.push_back(area->rectTransform());
  // The strip the banner sits on, across the screen's bottom; it also keeps presses off whatever
  // might still lie under the banner.
  engine::GameObject* strip = Place("BannerBackdrop", screenRoot, {0.5f, 0}, {0.5f, 0}, {0, 0}, {0, 0});
  auto* rt = strip->rectTransform();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 0};
  rt->sizeDelta = {0, engine::AdSdk::Current().BannerHeight()};
  AddImage(strip, Colors().ink);
  strip->SetActive(false);
  banner->panelBlack = strip;
}

void NoBanner(engine::GameObject* screenRoot) { screenRoot->AddComponent<HiddenBanner>(); }

}  // namespace game::content::ui
