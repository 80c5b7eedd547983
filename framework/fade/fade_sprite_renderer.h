#pragma once
// FadeSpriteRenderer: fades the sprite renderer on its own object.
#include "engine/render/sprite_renderer.h"
#include "framework/fade/fade_object_base.h"

namespace game {

class FadeSpriteRenderer : public FadeObjectBase {
 public:
  engine::SpriteRenderer* MainRender = nullptr;

  void GetRenderObject() override;
  void UpdateAlpha(float value) override;
  void UpdateAlphaOnEditor(float value) override;
};

}  // namespace game
