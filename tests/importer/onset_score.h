#pragma once
// Onset-detection scoring: found times matched one to one with true times inside a window.
#include <cstddef>
#include <vector>

namespace tt::test {

struct OnsetScore {
  double precision = 0, recall = 0, f = 0;
  double medianError = 0;  // seconds, over the matched pairs
  size_t matched = 0;
};

OnsetScore ScoreOnsets(const std::vector<double>& truth, const std::vector<double>& found, double window);

}  // namespace tt::test
