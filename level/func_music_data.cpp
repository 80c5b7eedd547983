/*
 * Splits a list of times into runs of even spacing, given as inclusive index ranges, then keeps
 * the runs that are long enough and close to a wanted spacing; both steps must be given the same
 * times.
 */
#include "level/func_music_data.h"

#include <algorithm>

namespace game {

namespace {
bool WithinFifteenPercent(float ratio) { return ratio >= 0.85f && ratio <= 1.15f; }
}  // namespace

float FuncMusicData::GetGroupDistance(int index, const std::vector<float>& t) {
  const int n = static_cast<int>(t.size());
  if (n < 2) return 0;
  if (index <= 0) return t[1] - t[0];
  if (index >= n - 1) return t[n - 1] - t[n - 2];
  return std::min(t[index + 1] - t[index], t[index] - t[index - 1]);
}

std::vector<FuncMusicData::ValueGroup> FuncMusicData::Grouping(const std::vector<float>& t) {
  std::vector<ValueGroup> groups;
  if (t.empty()) return groups;
  groups.push_back({0, 0});
  if (t.size() < 2) return groups;
  float reference = t[1] - t[0];
  for (int index = 1; index < static_cast<int>(t.size()); ++index) {
    float g = GetGroupDistance(index, t);
    // The reference stays the spacing at the group's start and does not follow later gaps. Times
    // 0, 1, 2, 2.5, 3 give groups 0-1 and 2-4: at index 2 the smaller gap is 0.5, half the
    // reference.
    if (WithinFifteenPercent(g / reference)) {
      groups.back().toIndex = index;
    } else {
      groups.push_back({index, index});
      reference = g;
    }
  }
  return groups;
}

std::vector<FuncMusicData::ValueGroup> FuncMusicData::GroupFilter(const std::vector<ValueGroup>& groups,
                                                                  const std::vector<float>& t, float groupDistance,
                                                                  int minLength) {
  std::vector<ValueGroup> kept;
  for (const ValueGroup& g : groups) {
    int entries = g.toIndex - g.fromIndex + 1;
    // A single time has no gap and would make the mean below divide by zero.
    if (entries < minLength || entries < 2) continue;
    float mean = (t[g.toIndex] - t[g.fromIndex]) / static_cast<float>(entries - 1);
    if (WithinFifteenPercent(mean / groupDistance)) kept.push_back(g);
  }
  return kept;
}

}  // namespace game
