/*
 * Each LateUpdate finds the focused widget's screen corners, eases a screen rectangle towards them
 * and converts it into the ring parent's space. Without visible focus the ring is hidden and the
 * easing starts afresh.
 */
#include "engine/ui/focus_ring.h"

#include <array>
#include <cmath>

#include <glm/common.hpp>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/ui_navigation.h"

namespace engine {

void FocusRing::LateUpdate() {
  if (!ring) return;
  UiNavigation* nav = UiNavigation::Current();
  const glm::ivec2 screen(Screen::width(), Screen::height());
  // Read here, after the frame's scrolling and tweens, so the ring sits on the widget as drawn.
  std::array<glm::vec2, 4> corners;
  const bool show = nav && nav->focusVisible() && RectLayout::ScreenCorners(nav->focused(), screen, corners);
  if (ring->gameObject()->activeSelf() != show) ring->gameObject()->SetActive(show);
  if (!show) {
    _showing = false;
    return;
  }
  // The box around all four corners, so a rotated widget gets an upright ring.
  UiRect target{corners[0], corners[0]};
  for (glm::vec2 p : corners) target = {glm::min(target.min, p), glm::max(target.max, p)};
  // Frame-rate independent easing: at rate 30 and 1/60 s, t is 1 - e^-0.5, about 0.39 of the
  // remaining way.
  const float t = glideRate > 0 ? 1 - std::exp(-glideRate * Time::unscaledDeltaTime()) : 1;
  _shown = _showing ? UiRect{glm::mix(_shown.min, target.min, t), glm::mix(_shown.max, target.max, t)} : target;
  _showing = true;

  // Into the parent's own space: the ring hangs from the parent's centre.
  glm::vec2 lo, hi, mid;
  const GameObject* parent = ring->gameObject()->parent();
  glm::mat3 toScreen;
  UiRect parentRect;
  if (!parent || !RectLayout::Resolve(parent, screen, toScreen, parentRect) ||
      !RectLayout::ScreenToLocal(parent, screen, _shown.min, lo) ||
      !RectLayout::ScreenToLocal(parent, screen, _shown.max, hi))
    return;
  // With anchors and pivot centred, anchoredPosition is measured from the parent's centre, hence
  // the subtraction.
  mid = (parentRect.min + parentRect.max) * 0.5f;
  ring->anchorMin = ring->anchorMax = ring->pivot = {0.5f, 0.5f};
  ring->anchoredPosition = (lo + hi) * 0.5f - mid;
  ring->sizeDelta = glm::abs(hi - lo) + glm::vec2(2 * padding);
}

}  // namespace engine
