/*
 * Declares the colour variant of the value tween: it supplies access to the colour and the tween
 * to run, and leaves the rest to KivTweenUIValue.
 */
#pragma once
// KivTweenUIColor: animates all four channels of one graphic's colour.
#include "engine/ui/graphic.h"
#include "framework/tween/tween_ui.h"

namespace game {

class KivTweenUIColor : public KivTweenUIValue<engine::Color> {
 public:
  KivTweenUIColor();
  // Left null, it is looked up on MainTarget in LoadInAwake.
  engine::Graphic* Graphic = nullptr;

  void LoadInAwake() override;

 protected:
  bool ReadOwn(engine::Color& out) const override;
  void WriteOwn(const engine::Color& value) override;
  void WriteTarget(const engine::Color& value) override;
  engine::Tween TweenTarget(const engine::Color& end, bool forward, const PlaySettings& settings) override;
};

}  // namespace game
