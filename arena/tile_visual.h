#pragma once
// TileVisual: what one tile draws — a body that pops in and dips when landed on, one colour
// variant per map colour, faded effects, and particle effects for its face (while it waits) and
// its hit. The arena lends one to a tile while the tile is on show and takes it back after, so a
// long song keeps only the visuals of the moment.
#include <vector>

#include "arena/tile_color.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"
#include "framework/fade/fade_group.h"

namespace game {

class TileVisual : public engine::Component {
 public:
  engine::Transform* BaseRender = nullptr;
  std::vector<TileColor> Colors;
  FadeGroup* GroupFX = nullptr;
  engine::ParticleSystem* PlayerHit = nullptr;
  engine::ParticleSystem* FaceSpecial = nullptr;
  engine::ParticleSystem* FaceChangeColor = nullptr;
  engine::ParticleSystem* FaceHighLight = nullptr;
  engine::ParticleSystem* HitSpecial = nullptr;
  engine::ParticleSystem* HitChangeColor = nullptr;
  engine::ParticleSystem* HitNormal = nullptr;
  // Shown while the tile slides sideways (a moving tile), so the player sees it will not stay put.
  engine::GameObject* MovingMark = nullptr;

  // The animations a tile runs on the body and the effects group; a lent visual stops them.
  engine::Tween BodyScale, BodyHeight, GroupFade;

  // The variant of that map colour, or null when the visual lacks it.
  TileColor* FindColor(MapColorID id);
  // Back to the look it had when built: animations stopped, effects off and cleared, the body in
  // its built pose, every colour variant hidden at full opacity.
  void ResetLook();

 private:
  void CaptureRest();

  bool _captured = false;
  glm::vec3 _bodyPosition{0}, _bodyScale{1}, _playerHitPosition{0};
};

}  // namespace game
