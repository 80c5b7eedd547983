// GameMusicData's switch steps: thinning regular groups of switches, giving each switch a signed
// speed, and turning the switches into lateral tile positions.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "level/game_music_data.h"

namespace game {

namespace {

// Zero counts as positive, so the result is 1 or -1 and a switch at speed 0 still hands a
// direction to the next one.
float Sign(float z) { return z >= 0 ? 1.0f : -1.0f; }
// A coin from the engine's generator: 1 gives `one`, 0 the opposite.
float Coin(float one) { return engine::Random::Range(0, 2) == 1 ? one : -one; }

// The numbers are the values the chooser in UpdateSwitches draws, not switch types: there Cross is
// stored as type 0 and Straight as type 1.
enum ThinningChoice { Nothing = 0, Cross = 1, Straight = 2 };

}  // namespace

// Thins the groups that start with a type 0 switch and run at about one tile per beat. Group
// indexes refer to the list as it stands before thinning, so removal empties slots instead of
// erasing, and the list is rebuilt in its old order once the last group is done.
void GameMusicData::UpdateSwitches(const TileSwitchParam::SwitchReplace& crossDirectionRatio,
                                   const TileSwitchParam::SwitchReplace& straightDirectionRatio) {
  if (!DataSwitches || !DataTiles) return;
  std::vector<SwitchGroup> selected = GetSwitchByBeatDuration(DataSwitchGroups, RawData->BeatDuration(), 0);
  if (selected.empty()) return;
  std::vector<std::optional<Switch>> slots(DataSwitches->begin(), DataSwitches->end());
  for (const SwitchGroup& g : selected)
    UpdateSwitches(g.fromIndex, g.toIndex, slots, crossDirectionRatio, straightDirectionRatio);
  DataSwitches->clear();
  for (auto& s : slots)
    if (s) DataSwitches->push_back(*s);
}

// Keeps a group when its first switch has the wanted type and the tile before that switch lasts
// within 15% of a beat. With a beat of 0.5 s, a duration of 0.45 passes (off by 0.1) and 0.4 does
// not (off by 0.2).
std::vector<GameMusicData::SwitchGroup> GameMusicData::GetSwitchByBeatDuration(
    const std::vector<SwitchGroup>& groupSwitches, float beatDuration, int type) const {
  std::vector<SwitchGroup> out;
  if (!DataSwitches || !DataTiles) return out;
  for (const SwitchGroup& g : groupSwitches) {
    if (g.fromIndex < 0 || g.fromIndex >= static_cast<int>(DataSwitches->size())) continue;
    const Switch& s = (*DataSwitches)[static_cast<size_t>(g.fromIndex)];
    // toIndex is inclusive, so a group needs at least four switches: 4 to 7 passes, 4 to 6 is
    // dropped.
    if (s.type != type || g.toIndex - g.fromIndex < 3) continue;
    // Reads the tile before the switch; a switch on the start tile has none (an unplayable level).
    if (s.tileIndex < 1 || s.tileIndex > TileCount()) continue;
    const Tile& t = (*DataTiles)[static_cast<size_t>(s.tileIndex - 1)];
    if (std::fabs(1 - t.duration / beatDuration) < 0.15f) out.push_back(g);
  }
  return out;
}

// Walks the group with one draw per stop: the switch is left alone, or it takes the drawn type and
// up to n switches after it are removed. In a group from 4 to 9, a count of 2 at index 4 empties 5
// and 6 and the walk goes on at 7.
void GameMusicData::UpdateSwitches(int fromIndex, int toIndex, std::vector<std::optional<Switch>>& switchValues,
                                   const TileSwitchParam::SwitchReplace& crossDirectionRatio,
                                   const TileSwitchParam::SwitchReplace& straightDirectionRatio) {
  // Nothing gets the weight the two rules leave over: ratios 0.2 and 0.15 leave 0.65. The ratios
  // must not add up to more than 1, or this weight turns negative.
  FrequencyArray<int> chooser(std::vector<int>{Nothing, Cross, Straight},
                              std::vector<float>{1 - crossDirectionRatio.ratio - straightDirectionRatio.ratio,
                                                 crossDirectionRatio.ratio, straightDirectionRatio.ratio});
  // Both ends are clamped to the slots; with no slots toIndex becomes -1 and the loop does not
  // run.
  toIndex = std::min(toIndex, static_cast<int>(switchValues.size()) - 1);
  int i = std::max(fromIndex, 0);
  while (i <= toIndex) {
    int choice = chooser.GetRandomValue();
    if (choice == Nothing) {
      ++i;
      continue;
    }
    if (auto& s = switchValues[static_cast<size_t>(i)]) s->type = choice == Cross ? 0 : 1;
    int n = choice == Cross ? crossDirectionRatio.New() : straightDirectionRatio.New();
    if (n >= 1 && i + 1 <= toIndex) {
      // Removal stops at the group's end: at index 8 of a group ending at 9, a count of 3 empties
      // just slot 9.
      int k = std::min(n, toIndex - i);
      for (int j = i + 1; j <= i + k; ++j) switchValues[static_cast<size_t>(j)].reset();
      i += k + 1;
    } else {
      ++i;
    }
  }
}

// Sets the signed speeds that ApplySwitch later reads. The direction comes from the speed just
// given to the switch before, so the list must be walked in order. After a speed of -0.8, a draw
// of 1.2 gives -1.2 if the direction is kept and 1.2 if it turns.
void GameMusicData::RandomCrossSwitch(const std::vector<TileSwitchParam::SwitchSpeed>& speeds,
                                      float sameDirectionRatio) {
  if (!DataSwitches) return;
  auto chooser = BladeAutoGenerate::GetRandom(speeds);
  auto& switches = *DataSwitches;
  int gaveUp = 0;
  for (size_t i = 0; i < switches.size(); ++i) {
    bool same = engine::Random::value() <= sameDirectionRatio;
    float d = i == 0 ? Coin(-1.0f) : Sign(switches[i - 1].speed);
    float v = BladeAutoGenerate::DrawValue(chooser);
    // Only a switch after a cross switch may stand still.
    if (i == 0 || switches[i - 1].type != 0) {
      // The count starts at 1 because one value is already drawn. The limit ends the loop even for
      // a table that yields nothing but 0.
      for (int attempt = 1; v == 0 && attempt < kMaxNonZeroSpeedDraws; ++attempt) v = BladeAutoGenerate::DrawValue(chooser);
      if (v == 0) ++gaveUp;
    }
    switches[i].speed = (same ? d : -d) * v;
  }
  if (gaveUp > 0)
    engine::Log::Warning("GameMusicData.RandomCrossSwitch: the speed table gave only 0 in " +
                         std::to_string(kMaxNonZeroSpeedDraws) + " draws for " + std::to_string(gaveUp) +
                         " switch(es); they keep speed 0");
}

// Turns speeds into tile positions, so the switches need their speeds first. Runs are laid in list
// order because each starts from the position of the tile before it. One backbone speed, with a
// random sign, serves the whole level.
void GameMusicData::ApplySwitch(float freeTime, const std::vector<TileSwitchParam::SwitchSpeed>& backboneSpeeds,
                                float minSwitchDistance, float noiseX) {
  if (!DataSwitches || !DataTiles) return;
  auto chooser = BladeAutoGenerate::GetRandom(backboneSpeeds);
  float sign = Coin(-1.0f);
  float backboneSpeed = BladeAutoGenerate::DrawValue(chooser) * sign;

  const auto& switches = *DataSwitches;
  const int count = TileCount();
  for (size_t i = 0; i < switches.size(); ++i) {
    const Switch& s = switches[i];
    if (!(s.timestamp > freeTime)) continue;
    // The nearest tile of a switch just after the free time can lie at or before it; such a run
    // would move tiles that must stay on the centre line, so it is skipped like an earlier switch.
    if (s.tileIndex < 0 || s.tileIndex >= count || !((*DataTiles)[static_cast<size_t>(s.tileIndex)].timestamp > freeTime))
      continue;
    // A run ends before the tile of the next switch; the last run reaches the end of the level.
    int end = i + 1 < switches.size() ? switches[i + 1].tileIndex : count;
    if (s.type == 0 || s.type == 1) {
      ApplySwitchStraight(s.tileIndex, end, backboneSpeed, s.speed, minSwitchDistance);
    } else if (s.type == 2) {
      float dir = static_cast<float>(TileDirection(s.tileIndex));
      if (dir == 0) dir = Coin(1.0f);
      ApplySwitchStraightNoise(s.tileIndex, end, backboneSpeed, s.speed, minSwitchDistance, dir * noiseX);
    }
  }
}

// Puts the run's first tile one step from the tile before it and the rest on the same line. For a
// duration of 0.5, speed 0.8, backbone 0.2 and beat 0.5, the step is 0.4 + 0.1 = 0.5.
void GameMusicData::ApplySwitchStraight(int fromIndex, int toIndex, float backboneSpeed, float speed,
                                        float minSwitchDistance) {
  const int count = TileCount();
  if (fromIndex < 0 || fromIndex >= count) return;
  auto& tiles = *DataTiles;
  Tile& t = tiles[static_cast<size_t>(fromIndex)];
  if (fromIndex > 0) {
    const Tile& p = tiles[static_cast<size_t>(fromIndex - 1)];
    float d = p.duration;
    // The drift counts for one beat at most, so a long tile does not carry the line far: 2 s at a
    // beat of 0.5 drifts as if it lasted 0.5.
    float delta = d * speed + std::clamp(d, 0.0f, RawData->BeatDuration()) * backboneSpeed;
    // The drift may change the size of a step but not its side. Speed -0.1 with backbone 0.2 over
    // 0.5 s gives +0.05, so the step becomes -minSwitchDistance.
    if (Sign(delta) == Sign(d * speed))
      t.xPosition = p.xPosition + Sign(speed) * std::max(std::fabs(delta), minSwitchDistance);
    else
      t.xPosition = p.xPosition + Sign(d * speed) * minSwitchDistance;
  }
  for (int j = fromIndex + 1; j < std::min(toIndex, count); ++j) tiles[static_cast<size_t>(j)].xPosition = t.xPosition;
}

// Lays a zig-zag: the straight step places the first tile, then the following tiles alternate
// between an offset against the speed and the line itself. With the line at 0.4, a positive speed
// and noiseX 0.3 they lie at 0.1, 0.4, 0.1, 0.4. A negative noiseX mirrors the offset.
void GameMusicData::ApplySwitchStraightNoise(int fromIndex, int toIndex, float backboneSpeed, float speed,
                                             float minSwitchDistance, float noiseX) {
  const int count = TileCount();
  if (fromIndex < 0 || fromIndex >= count) return;
  ApplySwitchStraight(fromIndex, fromIndex + 1, backboneSpeed, speed, minSwitchDistance);
  auto& tiles = *DataTiles;
  const float line = tiles[static_cast<size_t>(fromIndex)].xPosition;
  for (int j = fromIndex + 1, k = 0; j < std::min(toIndex, count); ++j, ++k) {
    float x = line;
    if (k % 2 == 0) {
      // At speed 0 the side is drawn anew for each offset tile.
      float s = speed != 0 ? Sign(speed) : Coin(-1.0f);
      x = line - s * noiseX;
    }
    tiles[static_cast<size_t>(j)].xPosition = x;
  }
}

}  // namespace game
