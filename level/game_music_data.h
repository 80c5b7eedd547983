#pragma once
// GameMusicData: the level of one run built from an onset text — tiles, direction switches and
// their groups, highlight and song ranges — with the time/tile lookups and the lateral layout
// steps (switch thinning, switch speeds, lateral positions, lane clamping and flip figures).
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "level/frequency_array.h"
#include "level/func_music_data.h"
#include "level/onset_raw_data.h"
#include "level/tile_switch_param.h"

namespace game {

class GameMusicData {
 public:
  struct Tile {
    float timestamp = 0;
    int action = 0;
    int colorChange = 0;
    int dropBeat = 0;
    int tileIndex = 0;
    float duration = 0;
    float xPosition = 0;
  };

  struct Switch {
    float timestamp = 0;
    int type = 0;  // 0 cross, 1 straight, 2 straight with side noise
    int tileIndex = 0;
    float speed = 0;
  };

  struct SwitchGroup {
    int fromIndex = 0;
    int toIndex = 0;
  };

  struct HighLightRange {
    float timestamp = 0;
    float length = 0;
    int fromTileIndex = 0;
    int toTileIndex = 0;
  };

  struct SongRange {
    float timestamp = 0;
    float scaleVolume = 0;
    float startBeginLength = 0;
    float length = 0;
    float endStopLength = 0;
  };

  // Speed tables as weighted intervals to draw from.
  class BladeAutoGenerate {
   public:
    struct RandomRange {
      std::pair<float, float> range{0, 0};
      float ratio = 0;
    };
    static RandomRange FromSpeed(const TileSwitchParam::SwitchSpeed& speed);
    static FrequencyArray<RandomRange> GetRandom(const std::vector<RandomRange>& ranges);
    static FrequencyArray<RandomRange> GetRandom(const std::vector<TileSwitchParam::SwitchSpeed>& speeds);
    // A class drawn with KivRandom, then a uniform value inside it from the engine's generator.
    static float DrawValue(FrequencyArray<RandomRange>& chooser);
  };

  // Null data is taken as a text without marks.
  explicit GameMusicData(std::shared_ptr<const OnsetRawData> rawData);

  // Read by everyone; written only by the constructor and the layout steps below.
  std::shared_ptr<const OnsetRawData> RawData;
  std::optional<std::vector<HighLightRange>> DataHighLightRanges;
  std::optional<SongRange> DataSongRange;
  std::optional<std::vector<Switch>> DataSwitches;
  std::optional<std::vector<Tile>> DataTiles;
  std::vector<SwitchGroup> DataSwitchGroups;

  int TileCount() const { return DataTiles ? static_cast<int>(DataTiles->size()) : 0; }

  // The nearest tile; an exact tie goes to the even index.
  int GetIndexWithTimestamp(float timestamp) const;
  // The same, searching on from `from` (updated) when the tiles ascend: times asked in order cost
  // little more than one step each.
  int GetIndexWithTimestamp(float timestamp, size_t& from) const;
  float OnsetIndexToTime(int onsetIndex) const;
  // -1, 0 or +1: the sideways step from the tile before.
  int TileDirection(int index) const;
  bool IsSibling(const Switch& s1, const Switch& s2) const;

  // Switch thinning.
  void UpdateSwitches(const TileSwitchParam::SwitchReplace& crossDirectionRatio,
                      const TileSwitchParam::SwitchReplace& straightDirectionRatio);
  std::vector<SwitchGroup> GetSwitchByBeatDuration(const std::vector<SwitchGroup>& groupSwitches, float beatDuration,
                                                   int type) const;
  // Empties the slots of the switches it removes.
  static void UpdateSwitches(int fromIndex, int toIndex, std::vector<std::optional<Switch>>& switchValues,
                             const TileSwitchParam::SwitchReplace& crossDirectionRatio,
                             const TileSwitchParam::SwitchReplace& straightDirectionRatio);

  // Switch speeds.
  void RandomCrossSwitch(const std::vector<TileSwitchParam::SwitchSpeed>& speeds, float sameDirectionRatio);
  // Draws allowed to find a non-zero speed; past it the switch keeps 0 and a warning is logged.
  static constexpr int kMaxNonZeroSpeedDraws = 64;

  // Lateral positions.
  void ApplySwitch(float freeTime, const std::vector<TileSwitchParam::SwitchSpeed>& backboneSpeeds,
                   float minSwitchDistance, float noiseX);
  void ApplySwitchStraight(int fromIndex, int toIndex, float backboneSpeed, float speed, float minSwitchDistance);
  void ApplySwitchStraightNoise(int fromIndex, int toIndex, float backboneSpeed, float speed, float minSwitchDistance,
                                float noiseX);

  // Lane clamping and flip figures.
  struct FlipClampedIndices {
    std::vector<int> flipClamped, sideSetMid, midSetMid;
  };
  void ClampXPosition(float freeTime, float range);
  void ClampXPosition(float freeTime, float range, const std::vector<int>& flipClampedIndex,
                      const std::vector<int>& sideSetMidIndex, const std::vector<int>& midSetMidIndex);
  FlipClampedIndices CalculateFlipClampedIndex(const std::vector<FuncMusicData::ValueGroup>& groups);
  int GetFlipClampedCount() const;
  int GetRandomFlipClampedType(int maxCount);
  static int FlipClampedTileLength(int kind);
  void FlipClampedPosition(int index);
  void SideSetMidPosition(int index);
  void MidSetMidPosition(int index);
  void Flip(int index, float range);
  void Flip(int index);
  void MoveXPosition(int index, float move);

 private:
  float& X(int index) { return (*DataTiles)[static_cast<size_t>(index)].xPosition; }
  float X(int index) const { return (*DataTiles)[static_cast<size_t>(index)].xPosition; }

  // Flip and MoveXPosition change every tile after a given one. Instead of walking to the end of
  // the level for each, the clamp pass keeps their sum as one pending map of the tiles from `from`
  // on (x -> scale * x + offset, scale being +1 or -1) and writes it out as it moves on, so the
  // pass stays linear in the number of tiles.
  struct SuffixMap {
    int from = 0;
    double scale = 1, offset = 0;
  };
  float XAt(int index) const;  // the position, pending map included
  void SetX(int index, float value);
  // Maps every tile from first on (x -> scale * x + offset), after what is pending.
  void MapSuffix(int first, double scale, double offset);
  // Writes the pending map into the tiles before upTo.
  void SettleSuffix(int upTo);

  SuffixMap _suffix{INT32_MAX};
  bool _clamping = false;  // inside a clamp pass: the map is settled at its end

  bool _tilesAscending = true;  // lets lookups search by halves
  FrequencyArray<int> _randomFlipClamped;
  std::pair<float, float> _flipClampedRange{3, 5};
};

}  // namespace game
