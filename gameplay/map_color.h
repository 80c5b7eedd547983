#pragma once
// MapColor: one colour scheme of one map — the backdrop picture's UI group and the road's fade
// group, shown and hidden together with a short cross-fade.
#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "framework/fade/fade_group.h"
#include "run/map_ids.h"

namespace game {

class MapColor {
 public:
  game::MapColorID MapColorID = game::MapColorID::Color1;
  engine::CanvasGroup* BackColorGroup = nullptr;
  engine::GameObject* BackColorGroupObject = nullptr;
  FadeGroup* WayColorGroup = nullptr;
  engine::GameObject* WayColorGroupObject = nullptr;

  // At once: fully shown or hidden.
  void ActiveMapColor(bool active);
  // Cross-fades over ShowColorMapDuration.
  void ShowMapColor();
  void HideMapColor();

 private:
  void SetAlpha(float alpha);
  void SetObjectsActive(bool active);
};

}  // namespace game
