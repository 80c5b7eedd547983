#include "gameplay/background_size_controller.h"

#include "engine/input/input.h"

namespace game {

float BackgroundSizeController::ScaleFor(float width, float height) {
  if (width <= 0 || height <= 0) return 1;
  const float r = width / height;
  const float base = baseWidth / baseHeight;
  if (r > base) return r / base;
  if (r < base) return base / r;
  return 1;
}

void BackgroundSizeController::Initialize() {
  // The gameplay camera draws the whole screen, so its pixel size is the screen's.
  widthScreen = static_cast<float>(engine::Screen::width());
  heightScreen = static_cast<float>(engine::Screen::height());
  const float scale = ScaleFor(widthScreen, heightScreen);
  if (scale == 1) return;
  for (engine::RectTransform* rect : RectBacks)
    if (rect) rect->sizeDelta *= scale;
}

}  // namespace game
