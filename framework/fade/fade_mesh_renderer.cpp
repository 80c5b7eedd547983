/*
 * Reads the base colour from the shared material but writes the run-time fade to the renderer's
 * own one.
 */
#include "framework/fade/fade_mesh_renderer.h"

#include "engine/core/game_object.h"

namespace game {

void FadeMeshRenderer::GetRenderObject() {
  MainRender = GetComponent<engine::MeshRenderer>();
  if (!MainRender || !MainRender->sharedMaterial()) return;
  StartColor = MainRender->sharedMaterial()->color;
  StartAlphaSelf = StartColor.a;
}

void FadeMeshRenderer::UpdateAlpha(float value) {
  if (MainRender) MainRender->material()->color = FadedColor(value);
}

void FadeMeshRenderer::UpdateAlphaOnEditor(float value) {
  // The capture has to precede the write, because the preview overwrites the very colour it is
  // taken from.
  FirstGetRenderOnEditor();
  if (MainRender && MainRender->sharedMaterial()) MainRender->sharedMaterial()->color = FadedColor(value);
}

}  // namespace game
