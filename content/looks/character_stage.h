#pragma once
// The characters' stages: five idling side by side under their own camera (the gallery's
// characters page), and the character-select screen's pair of stages drawn into textures the
// screen shows — one strip of five portraits for the tiles and a turntable with the picked one.
#include <array>

#include "engine/core/game_object.h"

namespace game::content {

// The stage's root; its camera draws before any canvas, so a screen's UI goes on top.
engine::GameObject* BuildCharacterStage();

struct SelectStage {
  static constexpr const char* kTilesTexture = "character_tiles";      // five cells, left to right
  static constexpr const char* kPreviewTexture = "character_preview";
  static constexpr int kCells = 5;
  engine::GameObject* root = nullptr;
  // Per character id: its model on the turntable (only the picked one is shown).
  std::array<engine::GameObject*, kCells> previews{};
};

// Built far below the play area, where no other camera looks; cellAspect is a tile picture's
// width over its height.
SelectStage BuildSelectStage(float cellAspect);

}  // namespace game::content
