#pragma once
// RectLayout: where a RectTransform sits inside its parent's rectangle (anchors, pivot, anchored
// position, size delta), and its local-to-canvas transform with rotation and scale about the
// pivot. Shared by the canvas pass and pointer hit-testing.
#include <array>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

namespace engine {

class RectTransform;
class GameObject;

struct UiRect {
  glm::vec2 min{0}, max{0};
  glm::vec2 size() const { return max - min; }
};

struct RectPlacement {
  glm::vec2 pivotPosition;  // in the parent's local space
  glm::vec2 size;
  UiRect local;  // the rectangle in its own space (the pivot at the origin)
};

class RectLayout {
 public:
  static RectPlacement Place(const RectTransform& rect, const UiRect& parent);
  // Parent space from own space: translate to the pivot, rotate about z, scale.
  static glm::mat3 LocalMatrix(const RectTransform& rect, const RectPlacement& placement);
  // The four corners (bottom-left, bottom-right, top-right, top-left) in screen pixels, origin
  // bottom-left, of an object under a Canvas; false when it is not under one.
  static bool ScreenCorners(const GameObject* object, glm::ivec2 screen, std::array<glm::vec2, 4>& corners);
  // The object's own space to screen pixels, and its rectangle in own space (pivot at the
  // origin); false when it is not under a Canvas.
  static bool Resolve(const GameObject* object, glm::ivec2 screen, glm::mat3& toScreen, UiRect& rect);
  // A screen point in the object's own space; false when not under a Canvas or collapsed to zero size.
  static bool ScreenToLocal(const GameObject* object, glm::ivec2 screen, glm::vec2 point, glm::vec2& local);
  // The object's pivot in screen pixels (where its own origin lands); (0, 0) when not under a Canvas.
  static glm::vec2 PivotOnScreen(const GameObject* object, glm::ivec2 screen);
};

inline glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1)); }

}  // namespace engine
