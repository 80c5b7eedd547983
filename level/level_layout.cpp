#include "level/level_layout.h"

namespace game {

void LayOutLevel(GameMusicData& level, const TileSwitchParam& param, float seekTime) {
  const float freeTime = seekTime + 1;
  level.UpdateSwitches(param.crossDirectionRatio, param.straightDirectionRatio);
  level.RandomCrossSwitch(param.speed, param.sameDirectionRatio);
  level.ApplySwitch(freeTime, param.backBone.speed, param.minSwitchDistance, param.tileNoiseXDistance);
  // The lane is always [-1, 1] in lane units; tileGenerateRange scales it to the path.
  level.ClampXPosition(freeTime, 1);
}

}  // namespace game
