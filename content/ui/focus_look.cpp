#include "content/ui/focus_look.h"

#include <cmath>

#include "content/ui/theme.h"
#include "content/ui/ui_build.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/focus_ring.h"
#include "engine/ui/image.h"

namespace game::content::ui {

namespace {
// Over the screens, the loading screen and the ads: the focus is never hidden under them.
constexpr int kFocusCanvasOrder = 1000;
// The band's inner edge as a share of the corner radius: the ring is a third of the radius thick.
constexpr float kInner = 0.68f;
constexpr float kCornerRadius = 40;

glm::vec4 Ring(glm::vec2 p) {
  const float r = std::hypot(p.x, p.y);
  return {1, 1, 1, r >= kInner && r <= 1 ? 1.0f : 0.0f};
}
}  // namespace

engine::IconPainter FocusRingPainter() { return Ring; }

void BuildFocusRing() {
  if (engine::World::Current()->FindObjectOfType<engine::FocusRing>(true)) return;
  auto* canvas = engine::GameObject::CreateUI("Focus Canvas");
  canvas->AddComponent<engine::Canvas>()->sortingOrder = kFocusCanvasOrder;
  engine::DontDestroyOnLoad(canvas);
  auto* holder = Fill("Focus", canvas);
  auto* focus = holder->AddComponent<engine::FocusRing>();
  auto* ring = engine::GameObject::CreateUI("Ring", holder);
  auto* image = ring->AddComponent<engine::Image>();
  image->sprite = kFocusRingSprite;
  image->type = engine::ImageType::Sliced;
  image->cornerRadius = kCornerRadius;
  image->color = Colors().text;
  image->raycastTarget = false;
  focus->ring = ring->rectTransform();
  ring->SetActive(false);
}

}  // namespace game::content::ui
