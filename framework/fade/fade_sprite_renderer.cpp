/*
 * Caches the sprite renderer and its starting colour, then writes FadedColor to it on each update.
 * Without a renderer, updates change nothing. The editor path calls FirstGetRenderOnEditor
 * beforehand.
 */
#include "framework/fade/fade_sprite_renderer.h"

#include "engine/core/game_object.h"

namespace game {

void FadeSpriteRenderer::GetRenderObject() {
  MainRender = GetComponent<engine::SpriteRenderer>();
  if (!MainRender) return;
  StartColor = MainRender->color;
  StartAlphaSelf = StartColor.a;
}

void FadeSpriteRenderer::UpdateAlpha(float value) {
  if (MainRender) MainRender->color = FadedColor(value);
}

void FadeSpriteRenderer::UpdateAlphaOnEditor(float value) {
  FirstGetRenderOnEditor();
  UpdateAlpha(value);
}

}  // namespace game
