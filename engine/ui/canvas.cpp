/*
 * Computes the canvas scale and, on Awake, requests the world's event system and navigation.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/event_system.h"
#include "engine/ui/ui_navigation.h"

namespace engine {

float Canvas::ScaleFactor(glm::ivec2 screen) const {
  if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  const float w = std::log2(screen.x / referenceResolution.x);
  const float h = std::log2(screen.y / referenceResolution.y);
  const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending exponents makes opposite ratios cancel: twice the reference width and half its height
  // at 0.5 give exp2(0) = 1.
  return std::exp2(w + (h - w) * t);
}

void Canvas::Awake() {
  EventSystem::Current();
  UiNavigation::Current();
}

}  // namespace engine
