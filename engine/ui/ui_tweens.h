#pragma once
// UiTweens: the ready-made tweens of interface components (a group's or a graphic's alpha, a
// graphic's colour, an image's fill), on the tween library; they live with the interface so that
// the tween library knows nothing of it.
#include "engine/core/color.h"
#include "engine/tween/tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;

class UiTweens {
 public:
  static Tween Fade(CanvasGroup* group, float end, float duration);
  static Tween Fade(Graphic* graphic, float end, float duration);  // the alpha channel only
  static Tween ColorTo(Graphic* graphic, Color end, float duration);
  static Tween FillAmount(Image* image, float end, float duration);
};

}  // namespace engine
