/*
 * Moves the content behind a view in answer to drags, the wheel, selection and normalized
 * positions, and lets it glide or spring back between frames. UpdateBounds measures view and
 * content in the view's space; CalculateOffset reads those bounds without refreshing them, so
 * callers must update them first. The drag handlers share a start point and the dragging flag,
 * while LateUpdate turns drag movement into velocity, spends it after release and reports a
 * changed position last.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <glm/common.hpp>
#include <glm/matrix.hpp>

#include "engine/core/game_object.h"
#include "engine/core/smooth_damp.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/ui/vertical_layout_group.h"

namespace engine {

namespace {

glm::ivec2 ScreenSize() { return {Screen::width(), Screen::height()}; }

// Stretching past an end by overStretching moves content this far: less and less the further.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  // The result approaches viewSize but never reaches it: in a view of 100, a stretch of 100 gives
  // (1 - 1 / 1.55) * 100, about 35.
  return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}


}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (viewport) return viewport;
  return gameObject()->rectTransform();
}

// Leaves both bounds empty when the view or content can't be resolved, so later arithmetic sees
// zero sizes rather than stale ones.
void ScrollRect::UpdateBounds() {
  _viewBounds = {};
  _contentBounds = {};
  RectTransform* view = viewRect();
  if (!content || !view) return;
  // Scroll content laid out by a group must be measured after its layout.
  if (auto* group = content->GetComponent<VerticalLayoutGroup>(); group && group->isActiveAndEnabled()) group->Layout();
  const glm::ivec2 screen = ScreenSize();
  glm::mat3 viewToScreen, contentToScreen;
  UiRect viewRectLocal, contentRectLocal;
  if (!RectLayout::Resolve(view->gameObject(), screen, viewToScreen, viewRectLocal) ||
      !RectLayout::Resolve(content->gameObject(), screen, contentToScreen, contentRectLocal) ||
      std::abs(glm::determinant(viewToScreen)) < 1e-12f)
    return;
  _viewBounds = viewRectLocal;
  // Goes from content space through the screen into view space, so the two rectangles can be
  // compared even when the content is scaled or rotated.
  const glm::mat3 m = glm::inverse(viewToScreen) * contentToScreen;
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (glm::vec2 c : {contentRectLocal.min, glm::vec2(contentRectLocal.max.x, contentRectLocal.min.y), contentRectLocal.max,
                      glm::vec2(contentRectLocal.min.x, contentRectLocal.max.y)}) {
    const glm::vec2 p = Apply(m, c);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Content smaller than the view behaves as if as large, placed by its pivot.
  glm::vec2 size = hi - lo, centre = (lo + hi) * 0.5f;
  const glm::vec2 viewSize = _viewBounds.size();
  for (int axis = 0; axis < 2; ++axis) {
    const float excess = viewSize[axis] - size[axis];
    if (excess > 0) {
      // Growth goes to the side away from the pivot. Content at 40..100 in a view of 0..100 with
      // pivot 1 has an excess of 40; its centre moves from 70 to 50 and the bounds become 0..100,
      // so a short list rests at the top.
      centre[axis] -= excess * (content->pivot[axis] - 0.5f);
      size[axis] = viewSize[axis];
    }
  }
  _contentBounds = {centre - size * 0.5f, centre + size * 0.5f};
}

// The correction that closes a gap at an end once the content has moved by delta; zero while the
// view stays covered. With a view of 0..100 and content at 10..210 it is -10. UpdateBounds makes
// the content at least as large as the view, so fixing one end doesn't open the other.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
  glm::vec2 offset(0.0f);
  if (movementType == MovementType::Unrestricted) return offset;
  const bool axes[2] = {horizontal, vertical};
  for (int axis = 0; axis < 2; ++axis) {
    if (!axes[axis]) continue;
    const float lo = _contentBounds.min[axis] + delta[axis], hi = _contentBounds.max[axis] + delta[axis];
    if (lo > _viewBounds.min[axis] + 1e-3f)
      offset[axis] = _viewBounds.min[axis] - lo;
    else if (hi < _viewBounds.max[axis] - 1e-3f)
      offset[axis] = _viewBounds.max[axis] - hi;
  }
  return offset;
}

// A locked axis keeps its current position whatever is asked. Content must be set; the callers
// check it.
void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
  if (!horizontal) position.x = content->anchoredPosition.x;
  if (!vertical) position.y = content->anchoredPosition.y;
  if (position != content->anchoredPosition) {
    content->anchoredPosition = position;
    UpdateBounds();
  }
}

glm::vec2 ScrollRect::normalizedPosition() {
  UpdateBounds();
  glm::vec2 out(0.0f);
  for (int axis = 0; axis < 2; ++axis) {
    const float hidden = _contentBounds.size()[axis] - _viewBounds.size()[axis];
    // 0 shows the lower or left end, 1 the other. Content at -50..250 in a view of 0..100 hides
    // 200, giving 50 / 200 = 0.25. Values leave 0..1 while the content is pulled past an end.
    if (hidden > 1e-3f)
      out[axis] = (_viewBounds.min[axis] - _contentBounds.min[axis]) / hidden;
    else
      out[axis] = _viewBounds.min[axis] > _contentBounds.min[axis] + 1e-3f ? 1.0f : 0.0f;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 value) {
  SetNormalizedPosition(value.x, 0);
  SetNormalizedPosition(value.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  if (!content) return;
  UpdateBounds();
  const float hidden = _contentBounds.size()[axis] - _viewBounds.size()[axis];
  // The inverse of normalizedPosition: 0.25 of 200 hidden puts the content's lower edge 50 below
  // the view's. The value is not clamped.
  const float contentMin = _viewBounds.min[axis] - value * hidden;
  glm::vec2 position = content->anchoredPosition;
  position[axis] += contentMin - _contentBounds.min[axis];
  if (std::abs(position[axis] - content->anchoredPosition[axis]) > 0.01f) {
    content->anchoredPosition = position;
    velocity[axis] = 0;
    UpdateBounds();
  }
}

bool ScrollRect::LocalCursor(const PointerEventData& data, glm::vec2& out) const {
  RectTransform* view = viewRect();
  return view && RectLayout::ScreenToLocal(view->gameObject(), ScreenSize(), data.position, out);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
  // A finger that lands on a moving list stops it.
  if (data.button == PointerButton::Left) velocity = glm::vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  if (data.button != PointerButton::Left || !content) return;
  UpdateBounds();
  // The cursor is kept in view units, so the content follows the finger at any canvas scale.
  if (!LocalCursor(data, _pointerStartLocalCursor)) return;
  _contentStartPosition = content->anchoredPosition;
  _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!_dragging || data.button != PointerButton::Left || !content) return;
  glm::vec2 cursor;
  if (!LocalCursor(data, cursor)) return;
  UpdateBounds();
  // Measured from the start of the drag rather than added up frame by frame, so rubber-band
  // damping doesn't accumulate.
  glm::vec2 position = _contentStartPosition + (cursor - _pointerStartLocalCursor);
  const glm::vec2 offset = CalculateOffset(position - content->anchoredPosition);
  // This stops the content exactly at its end; the elastic case below then lets it past again by
  // the damped share of the same overshoot.
  position += offset;
  if (movementType == MovementType::Elastic) {
    const glm::vec2 viewSize = _viewBounds.size();
    for (int axis = 0; axis < 2; ++axis)
      if (offset[axis] != 0) position[axis] -= RubberDelta(offset[axis], viewSize[axis]);
  }
  SetContentAnchoredPosition(position);
}

// Velocity is kept on release, so LateUpdate can carry the movement on.
void ScrollRect::OnEndDrag(PointerEventData& data) {
  if (data.button == PointerButton::Left) _dragging = false;
}

void ScrollRect::OnSelect(GameObject& selected) {
  RectTransform* view = viewRect();
  const InputSystem* input = InputSystem::Current();
  if (!content || !view || !input) return;
  const glm::ivec2 screen(input->screenSize());
  std::array<glm::vec2, 4> corners;
  if (!RectLayout::ScreenCorners(&selected, screen, corners)) return;
  // Starts inside out, so the first corner sets both ends.
  UiRect shown{glm::vec2(1e30f), glm::vec2(-1e30f)};
  for (glm::vec2 p : corners) {
    glm::vec2 local;
    if (!RectLayout::ScreenToLocal(view->gameObject(), screen, p, local)) return;
    shown = {glm::min(shown.min, local), glm::max(shown.max, local)};
  }
  UpdateBounds();
  // A little of what lies beyond shows too, so the way on is visible.
  constexpr float kMargin = 24;
  glm::vec2 delta(0.0f);
  for (int axis = 0; axis < 2; ++axis) {
    if (shown.max[axis] + kMargin > _viewBounds.max[axis])
      delta[axis] = _viewBounds.max[axis] - shown.max[axis] - kMargin;
    // Tested second, so for an element too big to fit with its margins the lower or left end wins.
    if (shown.min[axis] - kMargin < _viewBounds.min[axis])
      delta[axis] = _viewBounds.min[axis] - shown.min[axis] + kMargin;
  }
  if (delta == glm::vec2(0.0f)) return;
  // At the first or last row the margin would ask for space past the content's end; this takes
  // that part back.
  if (movementType != MovementType::Unrestricted) delta += CalculateOffset(delta);
  StopMovement();
  SetContentAnchoredPosition(content->anchoredPosition + delta);
}

void ScrollRect::OnScroll(PointerEventData& data) {
  if (!content) return;
  UpdateBounds();
  glm::vec2 delta = data.scrollDelta;
  // A wheel turned up (positive) shows what lies above: the content moves down.
  delta.y = -delta.y;
  // A wheel scrolls a one-direction list whichever way it turns.
  if (vertical && !horizontal) {
    if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  } else if (horizontal && !vertical) {
    if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  glm::vec2 position = content->anchoredPosition + delta * scrollSensitivity;
  // Elastic content may be scrolled past its end here, and LateUpdate springs it back.
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition);
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnDisable() {
  _dragging = false;
  velocity = glm::vec2(0.0f);
}

void ScrollRect::LateUpdate() {
  if (!content) return;
  UpdateBounds();
  const float dt = Time::unscaledDeltaTime();
  const glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
  if (!_dragging && (offset != glm::vec2(0.0f) || velocity != glm::vec2(0.0f)) && dt > 0) {
    glm::vec2 position = content->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType == MovementType::Elastic && offset[axis] != 0) {
        float speed = velocity[axis];
        // The spring aims at the position where the gap is closed and carries its speed over in
        // velocity between frames.
        position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
        if (std::abs(speed) < 1) speed = 0;
        velocity[axis] = speed;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of frame rate: a rate of 0.25
        // halves the speed in half a second, in one frame or in many.
        velocity[axis] *= std::pow(decelerationRate, dt);
        // Decay alone would never reach zero, so a crawl below one unit per second is cut off.
        if (std::abs(velocity[axis]) < 1) velocity[axis] = 0;
        position[axis] += velocity[axis] * dt;
      } else {
        velocity[axis] = 0;
      }
    }
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition);
    SetContentAnchoredPosition(position);
  }
  if (_dragging && inertia && dt > 0) {
    // Uses the distance the content really moved, after clamping or rubber-banding, not the
    // finger's.
    const glm::vec2 newVelocity = (content->anchoredPosition - _prevPosition) / dt;
    // Blending smooths out jerky frames: at 0.02 s a fifth of the difference is taken, from 0.1 s
    // all of it.
    velocity = glm::mix(velocity, newVelocity, std::min(1.0f, dt * 10));
  }
  // Must follow the velocity step, which needs last frame's position.
  _prevPosition = content->anchoredPosition;
  const glm::vec2 normalized = normalizedPosition();
  if (normalized != _prevNormalized) {
    _prevNormalized = normalized;
    onValueChanged.Invoke(normalized);
  }
}

}  // namespace engine
