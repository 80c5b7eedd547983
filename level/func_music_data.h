#pragma once
// FuncMusicData: grouping tile times into runs of even spacing, to find the steady stretches where
// flip figures may go.
#include <vector>

namespace game {

class FuncMusicData {
 public:
  struct ValueGroup {
    int fromIndex = 0;
    int toIndex = 0;
  };

  // Consecutive times whose spacing stays within 15 % of the spacing at the group's start.
  // Needs two times; one time gives one group, none gives none.
  static std::vector<ValueGroup> Grouping(const std::vector<float>& timestamps);
  // The smaller of the gaps on either side of index (the one gap at either end).
  static float GetGroupDistance(int index, const std::vector<float>& timestamps);
  // Groups of at least minLength times whose mean spacing is within 15 % of groupDistance.
  static std::vector<ValueGroup> GroupFilter(const std::vector<ValueGroup>& groups,
                                             const std::vector<float>& timestamps, float groupDistance,
                                             int minLength);
};

}  // namespace game
