/*
 * Converts between page indices and content positions, and moves the content to a page at once or
 * with a tween. When a drag ends, the target comes from the content's position and the scroll
 * view's velocity, and GoToPage glides there. Both ways of changing page first kill the running
 * tween and zero the velocity, so two movers never fight over the content. The position arithmetic
 * relies on the anchors and pivots that Arrange sets.
 */
#include "engine/ui/scroll_snap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/scroll_rect.h"

namespace engine {

ScrollRect* ScrollSnap::scroll() { return scrollRect ? scrollRect : GetComponent<ScrollRect>(); }

RectTransform* ScrollSnap::content() {
  ScrollRect* s = scroll();
  return s ? s->content : nullptr;
}

int ScrollSnap::pageCount() const {
  ScrollRect* s = scrollRect ? scrollRect : GetComponent<ScrollRect>();
  return s && s->content ? static_cast<int>(s->content->gameObject()->childCount()) : 0;
}

RectTransform* ScrollSnap::page(int index) const {
  // This also covers a missing scroll view or content: pageCount() is then 0 and every index is
  // refused.
  if (index < 0 || index >= pageCount()) return nullptr;
  ScrollRect* s = scrollRect ? scrollRect : GetComponent<ScrollRect>();
  return s->content->gameObject()->GetChild(static_cast<size_t>(index))->rectTransform();
}

float ScrollSnap::pageSize() {
  ScrollRect* s = scroll();
  if (!s) return 0;
  return s->viewBounds().size()[horizontal ? 0 : 1];
}

// The content moves against the page order: with 400-unit pages, page 2 is at x = -800, or at y =
// 800 when vertical. The other axis keeps its value.
glm::vec2 ScrollSnap::PagePosition(int index) {
  RectTransform* c = content();
  glm::vec2 position = c ? c->anchoredPosition : glm::vec2(0.0f);
  if (horizontal)
    position.x = -static_cast<float>(index) * pageSize();
  else
    position.y = static_cast<float>(index) * pageSize();
  return position;
}

int ScrollSnap::NearestPage() {
  RectTransform* c = content();
  const float size = pageSize();
  if (!c || size <= 0 || pageCount() == 0) return 0;
  const float along = horizontal ? -c->anchoredPosition.x : c->anchoredPosition.y;
  // At x = -620 with 400-unit pages, 620 / 400 = 1.55 rounds to page 2. The clamp handles content
  // pulled past either end.
  return std::clamp(static_cast<int>(std::lround(along / size)), 0, pageCount() - 1);
}

void ScrollSnap::Arrange() {
  RectTransform* c = content();
  const float size = pageSize();
  if (!c) return;
  const int n = pageCount();
  for (int i = 0; i < n; ++i) {
    RectTransform* p = page(i);
    if (!p) continue;
    if (horizontal) {
      p->anchorMin = {0, 0};
      p->anchorMax = {0, 1};
      p->pivot = {0, 0.5f};
      p->sizeDelta = {size, 0};
      p->anchoredPosition = {static_cast<float>(i) * size, 0};
    } else {
      p->anchorMin = {0, 1};
      p->anchorMax = {1, 1};
      p->pivot = {0.5f, 1};
      p->sizeDelta = {0, size};
      p->anchoredPosition = {0, -static_cast<float>(i) * size};
    }
  }
  // The content is as long as all its pages and pinned to the viewport's first edge, so position 0
  // shows page 0.
  if (horizontal) {
    c->anchorMin = {0, 0};
    c->anchorMax = {0, 1};
    c->pivot = {0, 0.5f};
    c->sizeDelta = {static_cast<float>(n) * size, 0};
  } else {
    c->anchorMin = {0, 1};
    c->anchorMax = {1, 1};
    c->pivot = {0.5f, 1};
    c->sizeDelta = {0, static_cast<float>(n) * size};
  }
  JumpToPage(startingPage);
}

void ScrollSnap::JumpToPage(int index) {
  RectTransform* c = content();
  if (!c || pageCount() == 0) return;
  index = std::clamp(index, 0, pageCount() - 1);
  _snap.Kill();
  if (ScrollRect* s = scroll()) s->StopMovement();
  c->anchoredPosition = PagePosition(index);
  SetCurrent(index);
}

void ScrollSnap::GoToPage(int index) {
  RectTransform* c = content();
  if (!c || pageCount() == 0) return;
  index = std::clamp(index, 0, pageCount() - 1);
  _snap.Kill();
  if (ScrollRect* s = scroll()) s->StopMovement();
  // Unscaled, like the scroll view's own motion: menus glide while the game is paused too.
  _snap = Tweens::AnchorPos(c, PagePosition(index), transitionDuration).SetEase(ease).SetUpdate(true).SetLink(this);
  // The page counts as changed when the glide starts, so listeners run before the view arrives.
  SetCurrent(index);
}

void ScrollSnap::SetCurrent(int index) {
  if (index == _currentPage) return;
  _currentPage = index;
  onPageChanged.Invoke(index);
}

void ScrollSnap::OnBeginDrag(PointerEventData& data) {
  if (data.button == PointerButton::Left) _snap.Kill();
}

void ScrollSnap::OnEndDrag(PointerEventData& data) {
  ScrollRect* s = scroll();
  if (data.button != PointerButton::Left || !s) return;
  int target = NearestPage();
  // Content moving left (or up) shows the following pages.
  const float speed = horizontal ? -s->velocity.x : s->velocity.y;
  // On page 1 at x = -450 with 400-unit pages, the nearest page is still 1; a velocity of -500
  // gives speed 500, above 300, so the target becomes 2. GoToPage clamps a step past either end.
  if (swipeVelocityThreshold > 0 && target == _currentPage && std::abs(speed) > swipeVelocityThreshold)
    target += speed > 0 ? 1 : -1;
  GoToPage(target);
}

}  // namespace engine
