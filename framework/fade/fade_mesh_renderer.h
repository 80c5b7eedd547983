#pragma once
// FadeMeshRenderer: fades the mesh renderer on its own object through the renderer's own material
// instance, so renderers sharing the material are not affected.
#include "engine/render/mesh_renderer.h"
#include "framework/fade/fade_object_base.h"

namespace game {

class FadeMeshRenderer : public FadeObjectBase {
 public:
  engine::MeshRenderer* MainRender = nullptr;

  // Captures the colour of the shared material.
  void GetRenderObject() override;
  void UpdateAlpha(float value) override;
  // The preview sets the shared material itself.
  void UpdateAlphaOnEditor(float value) override;
};

}  // namespace game
