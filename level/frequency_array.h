#pragma once
// FrequencyArray<T>: a weighted random choice among values, drawn from KivRandom.
#include <algorithm>
#include <utility>
#include <vector>

#include "framework/util/random.h"

namespace game {

template <class T>
class FrequencyArray {
 public:
  struct Element {
    float frequency = 0;
    T value{};
  };

  std::vector<Element> list;

  FrequencyArray() = default;
  explicit FrequencyArray(std::vector<Element> elements) { ApplyList(std::move(elements)); }
  FrequencyArray(const std::vector<T>& values, const std::vector<float>& frequencies) {
    std::vector<Element> elements;
    size_t n = std::min(values.size(), frequencies.size());
    elements.reserve(n);
    for (size_t i = 0; i < n; ++i) elements.push_back({frequencies[i], values[i]});
    ApplyList(std::move(elements));
  }

  // Weights are used as they are: a zero weight is, in effect, never drawn.
  void ApplyList(std::vector<Element> elements) {
    list = std::move(elements);
    _frequencyPosition.assign(1, 0.0f);
    _frequencyPosition.reserve(list.size() + 1);
    for (const Element& e : list) _frequencyPosition.push_back(_frequencyPosition.back() + e.frequency);
    _frequencyLength = _frequencyPosition.back();
  }

  T GetRandomValue() {
    if (_frequencyPosition.size() != list.size() + 1) ApplyList(std::move(list));
    return GetValueAt(_frequencyLength * KivRandom::Value());
  }

  // The choice a draw r in [0, total] falls on; a draw on a boundary goes to the earlier choice.
  // The default of T when r falls on none (negative weights can leave gaps).
  T GetValueAt(float r) const {
    for (size_t i = 0; i + 1 < _frequencyPosition.size() && i < list.size(); ++i) {
      float a = _frequencyPosition[i], b = _frequencyPosition[i + 1];
      if ((r >= a && r <= b) || (r >= b && r <= a)) return list[i].value;
    }
    return T{};
  }

 private:
  std::vector<float> _frequencyPosition;
  float _frequencyLength = 0;
};

}  // namespace game
