#pragma once
// An amount of coins as a label's text: the number, then the coin icon at the label's own size.
#include <string>

#include "engine/ui/text_label.h"

namespace game {

inline std::string CoinAmountText(int coins, const engine::TextLabel& label) {
  return std::to_string(coins) + "  <size=" + std::to_string(static_cast<int>(label.fontSize)) +
         "><sprite=0></size>";
}

}  // namespace game
