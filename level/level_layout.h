#pragma once
// The whole lateral layout of a fresh level, in its fixed order: switch thinning, switch speeds,
// lateral positions, lane clamping. Tiles at or before seekTime + 1 stay on the centre line.
#include "level/game_music_data.h"
#include "level/tile_switch_param.h"

namespace game {

void LayOutLevel(GameMusicData& level, const TileSwitchParam& param, float seekTime);

}  // namespace game
