#pragma once
// CoinEntryDisplay: the base of the entries that pay coins once (an achievement, a reward) — the
// entry's description, its coins with the coin icon, the claim button and the claim burst.
#include <string>

#include "engine/core/component.h"
#include "framework/prefs/prefs.h"

namespace engine {
class Button;
class ParticleSystem;
class TextLabel;
}  // namespace engine

namespace game {

class KivMaskText;

class CoinEntryDisplay : public engine::Behaviour {
 public:
  engine::Button* RewardButton = nullptr;
  KivMaskText* Description = nullptr;
  engine::TextLabel* CoinGetText = nullptr;
  engine::ParticleSystem* ParticleSystem = nullptr;

 protected:
  CoinEntryDisplay() = default;
  // Shows the description (scrolling when long) and the coins the entry pays.
  void ShowEntry(const std::string& description, int coins);
  // Pays coins and sets taken, then hides the claim button and plays the claim sound and burst.
  void Pay(int coins, KivBoolPref& taken);
};

}  // namespace game
