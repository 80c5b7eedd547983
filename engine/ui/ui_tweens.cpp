/*
 * Builds tweens that read a component's present value through a getter, write each step through a
 * setter and take that component as their target. A null component yields an empty Tween instead.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace engine {

// The target link keeps these raw pointers safe: the tween never writes into a dead component.

Tween UiTweens::Fade(CanvasGroup* g, float end, float duration) {
  if (!g) return {};
  return Tweens::Manager()
      .To(std::function<float()>([g] { return g->alpha; }), [g](float v) { g->alpha = v; }, end, duration)
      .SetTarget(g);
}

Tween UiTweens::Fade(Graphic* g, float end, float duration) {
  if (!g) return {};
  // Touches only color.a, so the hue may change meanwhile; a ColorTo on the same graphic writes
  // alpha too, and the two would overwrite each other.
  return Tweens::Manager()
      .To(std::function<float()>([g] { return g->color.a; }), [g](float v) { g->color.a = v; }, end, duration)
      .SetTarget(g);
}

Tween UiTweens::ColorTo(Graphic* g, Color end, float duration) {
  if (!g) return {};
  return Tweens::Manager()
      .To(std::function<Color()>([g] { return g->color; }), [g](Color v) { g->color = v; }, end, duration)
      .SetTarget(g);
}

Tween UiTweens::FillAmount(Image* image, float end, float duration) {
  if (!image) return {};
  // Unlike the other tweens, this reads the field but writes through SetFillAmount.
  return Tweens::Manager()
      .To(std::function<float()>([image] { return image->fillAmount; }), [image](float v) { image->SetFillAmount(v); },
          end, duration)
      .SetTarget(image);
}

}  // namespace engine
