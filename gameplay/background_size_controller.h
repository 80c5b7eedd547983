#pragma once
// BackgroundSizeController: enlarges the flat background pictures behind the path so that they
// cover any screen shape; they are drawn for a 1 : 2 portrait screen and never shrink.
#include <vector>

#include "engine/core/transform.h"
#include "run/gameplay_child.h"

namespace game {

class BackgroundSizeController : public GameplayChild {
 public:
  static constexpr float baseWidth = 1080;
  static constexpr float baseHeight = 2160;

  std::vector<engine::RectTransform*> RectBacks;
  float widthScreen = 0;
  float heightScreen = 0;

  void Initialize();
  // The factor the backgrounds grow by on a screen of that size.
  static float ScaleFor(float width, float height);
};

}  // namespace game
