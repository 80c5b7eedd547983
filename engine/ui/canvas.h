#pragma once
// Canvas: the root of a screen-space UI tree. Its children are laid out in a reference space
// (1080×2160 by default) scaled to the screen; canvases draw over the world by sorting order.
#include <glm/vec2.hpp>

#include "engine/core/component.h"

namespace engine {
class Camera;
}

namespace engine {

class Canvas : public Behaviour {
 public:
  int sortingOrder = 0;
  glm::vec2 referenceResolution{1080, 2160};
  // 0 scales with the screen's width, 1 with its height, in between a blend (in log space).
  float matchWidthOrHeight = 0.5f;
  // The user-interface camera the canvas belongs to (none: it draws straight over the world).
  Camera* worldCamera = nullptr;

  // Screen pixels per reference unit.
  float ScaleFactor(glm::ivec2 screen) const;

 protected:
  // A canvas brings the event system and the navigation into its world, so its UI answers
  // pointers, keys and controllers.
  void Awake() override;
};

}  // namespace engine
