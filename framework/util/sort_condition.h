#pragma once
// KivSortCondition: three-way comparisons (-1, 0, 1) for sorting lists of numbers.

namespace game {

class KivSortCondition {
 public:
  static int SortAscending(int condition1, int condition2) {
    return condition1 < condition2 ? -1 : (condition1 > condition2 ? 1 : 0);
  }
  static int SortDescending(int condition1, int condition2) { return -SortAscending(condition1, condition2); }
  // A NaN on either side compares as equal (both tests below are false).
  static int SortAscending(float condition1, float condition2) {
    return condition1 < condition2 ? -1 : (condition1 > condition2 ? 1 : 0);
  }
  static int SortDescending(float condition1, float condition2) { return -SortAscending(condition1, condition2); }
};

}  // namespace game
