/*
 * Sets up a run in stages that must keep their order. The constructor installs the config, seeds
 * the random generator and wires the gameplay objects together; Load parses a level text,
 * initialises path, map and arena, and starts play; At sets the clock and steps the world.
 * Whatever a test wants different at set-up, such as the switch parameters or the starting clock,
 * goes between construction and Load. A tile and its visual are built by separate functions, which
 * the arena holds as templates.
 */
#pragma once
// A bare run for the arena tests: a gameplay root with the path, map and arena children, a small
// tile template of its own, and a level from onset text; the test moves the level clock.
#include <memory>
#include <string>
#include <vector>

#include "arena/arena_controller.h"
#include "arena/arena_path_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "framework/util/random.h"
#include "gameplay/action_controller.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/map_controller.h"
#include "level/onset_text_builder.h"
#include "run/gameplay_config_fields.h"
#include "tests/support/test_world.h"

namespace game::test {

// Tests fill this by position, so the field order matters: {5.5f, 0, 1} is a colour-change tile
// and {1, 0, 0, 1} a special one.
struct TileSpec {
  float timestamp;
  int action = 0;
  int colorChange = 0;
  int dropBeat = 0;
};

// Rows keep the order given, so a test can pass tiles out of time order. A highlight is a start
// and a length: {2, 1} covers the tiles at 2 and at 3, both ends included.
inline std::string OnsetText(const std::vector<TileSpec>& tiles, float bpm = 120,
                             const std::vector<std::pair<float, float>>& highlights = {}, float audioStartTime = 0) {
  auto N = OnsetTextBuilder::Number;
  OnsetTextBuilder b(bpm, audioStartTime, 60, "Rig", "Tests");
  b.Mark("Tile", {"timestamp", "action", "colorChange", "dropBeat"});
  for (const auto& t : tiles)
    b.Row({N(t.timestamp), std::to_string(t.action), std::to_string(t.colorChange), std::to_string(t.dropBeat)});
  if (!highlights.empty()) {
    b.Mark("High Light Range", {"timestamp", "length"});
    for (auto [t, l] : highlights) b.Row({N(t), N(l)});
  }
  b.Mark("Song Range", {"timestamp", "scaleVolume", "startBeginLength", "length", "endStopLength"});
  b.Row({"0", "1", "0", "30", "1"});
  return b.Build();
}

// The tile gets no visual here; it borrows one from the arena's pool while on show.
inline TileController* BuildTestTile(engine::GameObject* parent) {
  return engine::GameObject::Create("Tile", parent)->AddComponent<TileController>();
}

// A visual with every part the tile drives: body, four colour variants, effects.
inline TileVisual* BuildTestTileVisual(engine::GameObject* parent) {
  auto* root = engine::GameObject::Create("Tile Visual", parent);
  auto* tile = root->AddComponent<TileVisual>();
  tile->BaseRender = engine::GameObject::Create("Body", root)->transform();
  for (int id = 1; id <= 4; ++id) {
    // The variants hang under the body, so they drop and shrink with it; the effects below hang
    // under the root instead.
    auto* variant = engine::GameObject::Create("Color " + std::to_string(id), tile->BaseRender->gameObject());
    TileColor c;
    c.ColorID = static_cast<MapColorID>(id);
    c.ColorParent = variant;
    c.NormalMesh = engine::GameObject::Create("Normal", variant)->AddComponent<engine::MeshRenderer>();
    c.HitMesh = engine::GameObject::Create("Hit", variant)->AddComponent<engine::MeshRenderer>();
    c.ColorFadeGroup = variant->AddComponent<FadeGroup>();
    tile->Colors.push_back(c);
  }
  tile->MovingMark = engine::GameObject::Create("Moving Mark", tile->BaseRender->gameObject());
  tile->MovingMark->SetActive(false);
  auto* fx = engine::GameObject::Create("Effects", root);
  auto effect = [fx](const char* name) {
    auto* go = engine::GameObject::Create(name, fx);
    // Effects begin inactive, so one found active was switched on by the tile.
    go->SetActive(false);
    return go->AddComponent<engine::ParticleSystem>();
  };
  tile->PlayerHit = effect("PlayerHit");
  tile->FaceSpecial = effect("FaceSpecial");
  tile->FaceChangeColor = effect("FaceChangeColor");
  tile->FaceHighLight = effect("FaceHighLight");
  tile->HitSpecial = effect("HitSpecial");
  tile->HitChangeColor = effect("HitChangeColor");
  tile->HitNormal = effect("HitNormal");
  tile->GroupFX = fx->AddComponent<FadeGroup>();
  return tile;
}

struct ArenaRig {
  // As a member, the world exists before the constructor body creates objects, and it is torn down
  // after the destructor body has put the config back.
  tt::test::TestWorld tw;
  GameplayController* controller = nullptr;
  ArenaController* arena = nullptr;

  // Config values the arena reads, other than the defaults; restored by the destructor.
  explicit ArenaRig(float startTileDuration = 2.25f, float endTileDuration = 0.15f) {
    auto config = std::make_shared<GameplayConfigFields>();
    config->StartTileDuration = startTileDuration;
    config->EndTileDuration = endTileDuration;
    GameplayConfigFields::ResetInstance(config);
    KivRandom::SetSeed(7);
    auto* root = engine::GameObject::Create("Gameplay");
    controller = root->AddComponent<GameplayController>();
    controller->ArenaPathController = engine::GameObject::Create("Path", root)->AddComponent<ArenaPathController>();
    controller->MapController = engine::GameObject::Create("Map", root)->AddComponent<MapController>();
    controller->ActionController = engine::GameObject::Create("Timeline", root)->AddComponent<ActionController>();
    arena = engine::GameObject::Create("Arena", root)->AddComponent<ArenaController>();
    arena->TileSwitchPrams = TileSwitchParam::Load();
    arena->TileTemplate = BuildTestTile;
    arena->TileVisualTemplate = BuildTestTileVisual;
    controller->ArenaController = arena;
  }
  ~ArenaRig() { GameplayConfigFields::ResetInstance(); }

  // Builds the level, the path and the tiles; the run then plays from seekTime.
  void Load(const std::string& onsetText, float seekTime = 0) {
    controller->SeekTime = seekTime;
    controller->InitializeAudio(nullptr, OnsetRawData::Parse(onsetText).data);
    controller->ArenaPathController->Initialize();
    controller->MapController->Initialize();
    arena->Initialize();
    // Comes last, because tiles advance only while Playing; those due at the start time were
    // already shown by the arena's set-up.
    controller->GameplayState = GameplayState::Playing;
  }
  // Moves the level clock to t and runs one frame.
  void At(float t) {
    controller->PlayingTime = t;
    tw.Step();
  }
  // Matches the time exactly, so pass the number given to OnsetText. The arena drops a tile from
  // this list when its life ends, so a test that needs it later keeps the pointer; a new search
  // returns null.
  TileController* TileAt(float timestamp) const {
    for (TileController* t : arena->TileControllers)
      if (t->Timestamp == timestamp) return t;
    return nullptr;
  }
};

}  // namespace game::test
