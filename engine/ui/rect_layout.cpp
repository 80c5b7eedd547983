/*
 * Turns nested rectangles into one matrix from an object's own space to screen pixels. Resolve
 * climbs from the object to its outermost canvas, then comes back down, placing each rectangle
 * inside the one above and multiplying the matrices. The corner, point and pivot queries all start
 * from its result and fail when it does. Nothing is cached, so each call reads the transforms as
 * they are now.
 */
#include "engine/ui/rect_layout.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"

namespace engine {

RectPlacement RectLayout::Place(const RectTransform& rect, const UiRect& parent) {
  const glm::vec2 parentSize = parent.size();
  const glm::vec2 anchorMin = parent.min + rect.anchorMin * parentSize;
  const glm::vec2 anchorMax = parent.min + rect.anchorMax * parentSize;
  RectPlacement p;
  // Equal anchors span nothing, so sizeDelta is the whole size; anchors 0 and 1 in a parent 200
  // wide with a sizeDelta of -20 give 180.
  p.size = anchorMax - anchorMin + rect.sizeDelta;
  p.pivotPosition = anchorMin + (anchorMax - anchorMin) * rect.pivot + rect.anchoredPosition;
  p.local.min = -rect.pivot * p.size;
  p.local.max = (glm::vec2(1) - rect.pivot) * p.size;
  return p;
}

glm::mat3 RectLayout::LocalMatrix(const RectTransform& rect, const RectPlacement& placement) {
  // Only the rotation about z matters on a flat canvas.
  const glm::quat q = rect.localRotation;
  const float angle = std::atan2(2 * (q.w * q.z + q.x * q.y), 1 - 2 * (q.y * q.y + q.z * q.z));
  const float c = std::cos(angle), s = std::sin(angle);
  const glm::vec2 k(rect.localScale.x, rect.localScale.y);
  // Column-major: columns are the images of x, y and the translation.
  return glm::mat3(glm::vec3(c * k.x, s * k.x, 0), glm::vec3(-s * k.y, c * k.y, 0),
                   glm::vec3(placement.pivotPosition, 1));
}

bool RectLayout::Resolve(const GameObject* object, glm::ivec2 screen, glm::mat3& toScreen, UiRect& outRect) {
  // The chain from the canvas down to the object.
  const GameObject* chain[64];
  int n = 0;
  const Canvas* canvas = nullptr;
  // The climb goes on past the first canvas, so the last one met, the outermost, wins.
  for (const GameObject* go = object; go && n < 64; go = go->parent()) {
    if (const Canvas* c = go->GetComponent<Canvas>()) canvas = c;
    chain[n++] = go;
  }
  if (!canvas) return false;
  const float scale = canvas->ScaleFactor(screen);
  glm::mat3 m(scale, 0, 0, 0, scale, 0, 0, 0, 1);
  // Canvas units: 1920 pixels at a scale of 2 make a root 960 wide.
  UiRect rect{{0, 0}, glm::vec2(screen) / scale};
  // Skip down to the outermost canvas; every object below it nests its rectangle.
  int i = n - 1;
  while (i >= 0 && chain[i]->GetComponent<Canvas>() != canvas) --i;
  // Starts one below the canvas, whose own RectTransform is not applied because the scale and root
  // rectangle stand in for it.
  for (--i; i >= 0; --i) {
    const RectTransform* rt = chain[i]->rectTransform();
    if (!rt) continue;
    const RectPlacement p = Place(*rt, rect);
    m = m * LocalMatrix(*rt, p);
    // The matrix now has its origin at this pivot, so children must be placed in the
    // pivot-relative rectangle.
    rect = p.local;
  }
  if (object->GetComponent<Canvas>() == canvas) rect = {{0, 0}, glm::vec2(screen) / scale};
  toScreen = m;
  outRect = rect;
  return true;
}

bool RectLayout::ScreenCorners(const GameObject* object, glm::ivec2 screen, std::array<glm::vec2, 4>& corners) {
  glm::mat3 m;
  UiRect rect;
  if (!Resolve(object, screen, m, rect)) return false;
  corners = {Apply(m, rect.min), Apply(m, {rect.max.x, rect.min.y}), Apply(m, rect.max), Apply(m, {rect.min.x, rect.max.y})};
  return true;
}

bool RectLayout::ScreenToLocal(const GameObject* object, glm::ivec2 screen, glm::vec2 point, glm::vec2& local) {
  glm::mat3 m;
  UiRect rect;
  if (!Resolve(object, screen, m, rect)) return false;
  // A zero scale on either axis flattens the matrix, which then has no inverse.
  if (std::abs(glm::determinant(m)) < 1e-12f) return false;
  local = Apply(glm::inverse(m), point);
  return true;
}

glm::vec2 RectLayout::PivotOnScreen(const GameObject* object, glm::ivec2 screen) {
  glm::mat3 m;
  UiRect rect;
  if (!Resolve(object, screen, m, rect)) return {0, 0};
  return Apply(m, {0, 0});
}

}  // namespace engine
