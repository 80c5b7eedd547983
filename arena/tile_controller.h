#pragma once
// TileController: one tile of a run — its time, lateral place, kind and life cycle. What it draws
// is a TileVisual lent by the arena for the span of its display: made (or reused) when the tile
// begins its view and given back when its display ends, so a tile off screen holds no look.
#include "arena/tile_enums.h"
#include "arena/tile_visual.h"
#include "engine/core/ref.h"
#include "framework/core/blank_behaviour.h"
#include "run/gameplay_child.h"

namespace game {

class ArenaController;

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

  // The colour the tile shows, kept while it has no visual.
  MapColorID CurrentColorID = MapColorID::Color1;
  // The arena that made the tile: where it borrows its visual and finds the lane's width.
  ArenaController* Arena = nullptr;
  // Lent while the tile is on show, null otherwise.
  TileVisual* Visual = nullptr;
  // The variant of CurrentColorID within Visual; null without a visual.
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

  // The variant of that map colour in the visual, or null.
  TileColor* FindColor(MapColorID id);
  bool IsMoving() const { return static_cast<bool>(_moveAction); }

 private:
  void PlaceOnPath(float xPosition);
  void TakeVisual();
  void ReturnVisual();

  engine::Ref<KivBlankBatchedBehaviour> _moveAction;
  float _moveOriginTime = 0;
  float _moveOriginX = 0;
};

}  // namespace game
