#pragma once
// TileColor: one colour variant of a tile (one per map colour): its normal and hit meshes under
// one parent, faded in and out as a whole.
#include "arena/tile_enums.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween.h"
#include "framework/fade/fade_group.h"
#include "run/map_ids.h"

namespace game {

class TileColor {
 public:
  game::MapColorID ColorID = game::MapColorID::Color1;
  engine::GameObject* ColorParent = nullptr;
  FadeGroup* ColorFadeGroup = nullptr;
  engine::MeshRenderer* NormalMesh = nullptr;
  engine::MeshRenderer* HitMesh = nullptr;

  void MeshControl(MeshType type, bool activeParent);
  void MeshControl(MeshType type);
  void ShowColor(bool tween);
  void HideColor(bool tween);
  // Hidden at full opacity with its normal mesh, any fade stopped: how a lent visual starts.
  void Reset();

 private:
  void SetFade(float value);

  engine::Tween _fade;  // one fade at a time: a new one replaces the last
};

}  // namespace game
