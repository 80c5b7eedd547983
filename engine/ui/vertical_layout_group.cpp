/*
 * Stacks a group's children in a column by rewriting their anchors, positions and, where
 * controlled, sizes. Layout first fits the group's own height if asked, then measures the
 * children, then places them, and each pass depends on the one before. All passes pick children
 * with the same filter and measure them with the same helper, so the count, the required height
 * and the placement agree.
 */
#include "engine/ui/vertical_layout_group.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/rect_layout.h"

namespace engine {

namespace {

// The share of the free width that goes to the left of a child: 0, a half or all of it.
float AlignX(TextAlignment a) {
  switch (a) {
    case TextAlignment::TopLeft: case TextAlignment::Left: case TextAlignment::BottomLeft: return 0;
    case TextAlignment::Top: case TextAlignment::Center: case TextAlignment::Bottom: return 0.5f;
    default: return 1;
  }
}

float AlignY(TextAlignment a) {  // 0 top, 1 bottom
  switch (a) {
    case TextAlignment::TopLeft: case TextAlignment::Top: case TextAlignment::TopRight: return 0;
    case TextAlignment::Left: case TextAlignment::Center: case TextAlignment::Right: return 0.5f;
    default: return 1;
  }
}

bool InLayout(const GameObject* child) { return child->activeSelf() && child->rectTransform(); }

// The child's own wish for its size along axis.
float Preferred(const GameObject* child, int axis, bool controlled) {
  const RectTransform* rt = child->rectTransform();
  if (controlled)
    if (const auto* label = child->GetComponent<TextLabel>())
      return axis == 0 ? label->preferredWidth() : label->preferredHeight();
  return rt->sizeDelta[axis];
}

}  // namespace

float VerticalLayoutGroup::preferredHeight() const {
  float total = padding.top + padding.bottom;
  int n = 0;
  for (const auto& child : gameObject()->children()) {
    if (!InLayout(child.get())) continue;
    const float scale = childScaleHeight ? child->rectTransform()->localScale.y : 1.0f;
    total += Preferred(child.get(), 1, childControlHeight) * scale;
    ++n;
  }
  // With no children, n - 1 would be -1 and take one spacing off the padding.
  if (n > 1) total += spacing * static_cast<float>(n - 1);
  return total;
}

void VerticalLayoutGroup::Layout() {
  RectTransform* own = gameObject()->rectTransform();
  if (!own) return;
  // Must come before Resolve, so that the size read below already includes the new height. With
  // separate vertical anchors sizeDelta.y is only an offset from the stretched height, so it is
  // left alone.
  if (fitContentHeight && own->anchorMin.y == own->anchorMax.y) own->sizeDelta.y = preferredHeight();
  glm::mat3 unusedMatrix;
  UiRect rect;
  glm::vec2 size = own->sizeDelta;
  if (RectLayout::Resolve(gameObject(), {Screen::width(), Screen::height()}, unusedMatrix, rect)) size = rect.size();
  const float innerWidth = size.x - padding.left - padding.right;
  const float innerHeight = size.y - padding.top - padding.bottom;

  int n = 0;
  float required = 0;
  for (const auto& child : gameObject()->children()) {
    if (!InLayout(child.get())) continue;
    const float scale = childScaleHeight ? child->rectTransform()->localScale.y : 1.0f;
    required += Preferred(child.get(), 1, childControlHeight) * scale;
    ++n;
  }
  if (n == 0) return;
  required += spacing * static_cast<float>(n - 1);
  // Forced expansion shares the free height among the children; otherwise the block is aligned.
  float extra = 0;
  // With 300 inside, 200 required and two children, forced expansion gives each 50 more; centred
  // alignment instead starts the block 50 below the top padding. A column that is too tall gets a
  // negative shift unless it is top-aligned.
  float y = padding.top;
  if (childControlHeight && childForceExpandHeight && innerHeight > required)
    extra = (innerHeight - required) / static_cast<float>(n);
  else
    y += (innerHeight - required) * AlignY(childAlignment);

  for (const auto& child : gameObject()->children()) {
    if (!InLayout(child.get())) continue;
    RectTransform* rt = child->rectTransform();
    const glm::vec2 scale(childScaleWidth ? rt->localScale.x : 1.0f, childScaleHeight ? rt->localScale.y : 1.0f);
    float w = Preferred(child.get(), 0, childControlWidth);
    if (childControlWidth && childForceExpandWidth) w = scale.x > 0 ? innerWidth / scale.x : innerWidth;
    float h = Preferred(child.get(), 1, childControlHeight);
    // The share is in the group's units, so it is divided by the scale: 50 at scale 0.5 adds 100
    // to the height, which takes up 50 again.
    if (childControlHeight && scale.y > 0) h += extra / scale.y;
    const float x = padding.left + (innerWidth - w * scale.x) * AlignX(childAlignment);
    rt->anchorMin = rt->anchorMax = glm::vec2(0, 1);
    if (childControlWidth) rt->sizeDelta.x = w;
    if (childControlHeight) rt->sizeDelta.y = h;
    // The position is that of the pivot, measured from the top-left anchor with y pointing up.
    // With x 10, y 20, a 100 by 40 child, a centred pivot and scale 1 it is (60, -40).
    rt->anchoredPosition = {x + w * rt->pivot.x * scale.x, -y - h * (1 - rt->pivot.y) * scale.y};
    y += h * scale.y + spacing;
  }
}

}  // namespace engine
