#pragma once
// The data a playable level needs (the layout, the arena, the music player and the score rely on
// it without checking): the check runs before a run is set up and names what is missing.
#include <optional>
#include <string>

#include "level/game_music_data.h"

namespace game {

// Levels with more tiles than the setting "levelMaxTiles" allows are refused.
inline constexpr const char* kMaxTilesSetting = "levelMaxTiles";
inline constexpr int kDefaultMaxTiles = 10000;
int MaxTiles();

// None when the level can be played, else the reason it cannot, as one line.
std::optional<std::string> FindUnplayableReason(const GameMusicData& level);

}  // namespace game
