/*
 * Scores found onset times against true ones in a single forward walk; the list of pairing errors
 * then gives precision, recall, F and the median, each 0 when there is nothing to divide by.
 */
#include "tests/importer/onset_score.h"

#include <algorithm>
#include <cmath>

namespace tt::test {

OnsetScore ScoreOnsets(const std::vector<double>& truth, const std::vector<double>& found, double window) {
  // Both ascending: walk them together, pairing each true time with the nearest unused found one.
  OnsetScore s;
  std::vector<double> errors;
  size_t j = 0;
  for (double t : truth) {
    while (j < found.size() && found[j] < t - window) ++j;
    if (j < found.size() && std::fabs(found[j] - t) <= window) {
      size_t best = j;
      if (j + 1 < found.size() && std::fabs(found[j + 1] - t) < std::fabs(found[j] - t)) best = j + 1;
      errors.push_back(std::fabs(found[best] - t));
      // Stepping past the pair keeps a found time from serving twice; when found[j + 1] was
      // nearer, found[j] stays unmatched and lowers precision.
      j = best + 1;
    }
  }
  s.matched = errors.size();
  s.precision = found.empty() ? 0 : static_cast<double>(s.matched) / static_cast<double>(found.size());
  s.recall = truth.empty() ? 0 : static_cast<double>(s.matched) / static_cast<double>(truth.size());
  s.f = s.precision + s.recall > 0 ? 2 * s.precision * s.recall / (s.precision + s.recall) : 0;
  if (!errors.empty()) {
    // An even count gives the upper middle: of four errors, the third smallest.
    std::nth_element(errors.begin(), errors.begin() + static_cast<long>(errors.size() / 2), errors.end());
    s.medianError = errors[errors.size() / 2];
  }
  return s;
}

}  // namespace tt::test
