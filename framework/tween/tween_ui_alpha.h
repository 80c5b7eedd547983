#pragma once
// KivTweenUIAlpha: fades a canvas group (the whole subtree) or only the alpha of one graphic.
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "framework/tween/tween_ui.h"

namespace game {

class KivTweenUIAlpha : public KivTweenUIValue<float> {
 public:
  bool IsCanvasGroup = false;
  engine::Graphic* Graphic = nullptr;
  engine::CanvasGroup* CanvasGroup = nullptr;

  // Prefers a canvas group on the target, else its graphic, else adds a canvas group.
  void LoadInReset() override;
  void LoadInAwake() override;

 protected:
  bool ReadOwn(float& out) const override;
  void WriteOwn(const float& value) override;
  void WriteTarget(const float& value) override;
  engine::Tween TweenTarget(const float& end, bool forward, const PlaySettings& settings) override;
};

}  // namespace game
