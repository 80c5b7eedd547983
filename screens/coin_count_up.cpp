/*
 * Counts a coin label from the number it shows to the player's balance, then plays the label's own
 * animation.
 */
#include "screens/coin_count_up.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/text_label.h"
#include "framework/tween/value_tween_action.h"
#include "framework/ui/mask_text.h"
#include "framework/util/func_string.h"
#include "songs/game_preferences.h"

namespace game {

// Pass the same running tween for a label each time, so that a new count can stop the one before
// it.
void CountCoinsUp(KivMaskText* label, engine::Tween& running, engine::Object* owner) {
  if (!label || !label->MainText) return;
  const int endCoin = GamePreferences::CoinPlayer ? GamePreferences::CoinPlayer->GetValue() : 0;
  const int startCoin = KivFuncString::ParseInt(label->MainText->text);
  // Stopped first, or two tweens would write to one label. The new count starts from the number
  // shown at this moment.
  running.Kill(false);
  const auto show = [label](int coins) { label->UpdateText(std::to_string(coins)); };
  running = KivValueTweenAction::AddValueTweenAction(
                0, 1, 1.0f, [show, startCoin] { show(startCoin); },
                [show, startCoin, endCoin](float p) {
                  // The difference is taken in double, so it cannot overflow int. From 100 to 250
                  // at p 0.5 the label shows 175.
                  const double span = static_cast<double>(endCoin) - startCoin;
                  show(static_cast<int>(std::floor(std::clamp(p, 0.0f, 1.0f) * span + startCoin)));
                },
                [show, label, endCoin] {
                  show(endCoin);
                  label->Play();
                })
                .SetLink(owner);
}

}  // namespace game
