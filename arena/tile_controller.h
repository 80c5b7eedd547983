#pragma once
// TileController: one tile of a run — its time, lateral place and kind, and its look: a body that
// pops in and dips when landed on, one colour variant per map colour, faded effects, and particle
// effects for its face (while it waits) and its hit (when landed on).
#include <vector>

#include "arena/tile_color.h"
#include "arena/tile_enums.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "framework/core/blank_behaviour.h"
#include "framework/fade/fade_group.h"
#include "gameplay/gameplay_child.h"

namespace game {

class TileController : public GameplayChild {
 public:
  int Index = 0;
  float Timestamp = 0;
  float StartTimestamp = 0;
  float EndTimestamp = 0;
  float NotExistTimestamp = 0;
  float XPosition = 0;  // path units; world offset = ViewRange x this
  float StartDuration = 0;
  float Duration = 0;
  float EndDuration = 0;
  bool IsMove = false;
  bool IsTileColorChange = false;
  bool IsTileSpecial = false;
  bool IsTileHighlight = false;
  bool IsInitialized = false;
  bool IsBeginView = false;
  bool IsHitted = false;
  TileState State = TileState::None;
  game::TileFace TileFace = game::TileFace::None;
  game::TileHit TileHit = game::TileHit::None;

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
  TileColor* CurrentColor = nullptr;

  void SetupStartColor(MapColorID startColorID);
  void SetupStartVariables();
  void BeginView();
  void PhaseStart();
  void PhaseEnd();
  void Hit();
  void UpdateColor(MapColorID newColorID, bool usingTween);
  void SetMove();
  void RemoveMove();

  void ShowBaseRender(bool usingTween);
  void ShowHitBaseRender(bool tileSpecial);
  void ActiveGroup(bool active, bool usingTween, float duration);
  void ActiveFaceTile(game::TileFace face);
  void ActiveHitTile(game::TileHit hit);
  void ActiveHitPlayer(float xPosition);

  // The variant of that map colour, or null when the template lacks it.
  TileColor* FindColor(MapColorID id);
  bool IsMoving() const { return static_cast<bool>(_moveAction); }

 private:
  void PlaceOnPath(float xPosition);

  engine::Ref<KivBlankBatchedBehaviour> _moveAction;
  float _moveOriginTime = 0;
  float _moveOriginX = 0;
};

}  // namespace game
