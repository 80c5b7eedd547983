#include "screens/coin_entry_display.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "flow/audio_ux_controller.h"
#include "framework/ui/mask_text.h"
#include "songs/game_preferences.h"

namespace game {

namespace {
// The coin icon after the amount, at the amount's own size.
std::string CoinAmountText(int coins, const engine::TextLabel& label) {
  return std::to_string(coins) + "  <size=" + std::to_string(static_cast<int>(label.fontSize)) +
         "><sprite=0></size>";
}
}  // namespace

void CoinEntryDisplay::ShowEntry(const std::string& description, int coins) {
  if (Description) {
    Description->Initialize(description);
    Description->Play();
  }
  if (CoinGetText) CoinGetText->text = CoinAmountText(coins, *CoinGetText);
}

void CoinEntryDisplay::Pay(int coins, KivBoolPref& taken) {
  // The coins first: a kill between the two writes leaves the entry to claim again, never the
  // coins lost.
  GamePreferences::AddCoins(coins);
  taken.SetValue(true);
  AudioUXController::PlaySound(AudioUXController::Claim);
  if (RewardButton) RewardButton->gameObject()->SetActive(false);
  if (ParticleSystem) ParticleSystem->Play(true);
}

}  // namespace game
