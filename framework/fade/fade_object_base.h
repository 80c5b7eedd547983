#pragma once
// FadeObjectBase: the fade member on one renderer of a FadeGroup. It captures the renderer's own
// colour once and from then on shows group value v as its own alpha times clamp(v, 0, 1).
#include "engine/core/color.h"
#include "engine/core/component.h"

namespace game {

class FadeObjectBase : public engine::Behaviour {
 public:
  float StartAlphaSelf = 1;
  engine::Color StartColor = engine::Color::White();

  virtual void ResetOnEditor() { _getRenderOnEditor = false; }
  // Finds the renderer and captures its colour.
  virtual void GetRenderObject() = 0;
  virtual void UpdateAlpha(float value) = 0;
  // The authoring preview, which may change shared data the run-time path leaves alone.
  virtual void UpdateAlphaOnEditor(float value) = 0;

  // Captures once for the preview.
  void FirstGetRenderOnEditor();

 protected:
  // The captured colour with the alpha for group value v.
  engine::Color FadedColor(float value) const;

 private:
  bool _getRenderOnEditor = false;
};

}  // namespace game
