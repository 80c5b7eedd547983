#pragma once
// UISelectPlayer: the character-select screen — five character tiles, the picked character's
// preview, buying a character with coins (a bought one is selected at once), choosing the one
// used in runs, and the coin balance that counts up or pulses when coins are lacking.
#include <vector>

#include "engine/tween/tween.h"
#include "framework/core/event_manager.h"
#include "framework/ui/base_ui.h"

namespace engine {
class Button;
class GameObject;
class TextLabel;
}  // namespace engine

namespace game {

class KivMaskText;
class KivTweenUIScale;
class SelectPicker;

class UISelectPlayer : public KivBaseUI {
 public:
  KivMaskText* CoinButtonText = nullptr;
  KivTweenUIScale* CoinButtonEffect = nullptr;
  std::vector<SelectPicker*> Pickers;
  engine::Button* BackButton = nullptr;
  engine::Button* BuyButton = nullptr;
  engine::Button* SelectButton = nullptr;
  engine::TextLabel* CoinText = nullptr;
  engine::TextLabel* SelectText = nullptr;
  engine::TextLabel* NameText = nullptr;  // the previewed character's name
  // The characters' stage (its cameras draw the tiles' and the preview's pictures): on only while
  // the screen shows, so it costs nothing elsewhere.
  engine::GameObject* Stage = nullptr;

  UISelectPlayer() { CanBackWhenShowing = true; }

  void Initialize() override;
  void ShowOther() override;
  void HideOther() override;
  void OnBackButtonClick();
  void OnBuyButtonClick();
  void OnSelectButtonClick();
  void OnPickerClick(const Payload& payload);
  void OnCoinPlayerChanged(const Payload& payload);
  void OnCoinPlayerNotEnough(const Payload& payload);

  // Makes picker's character owned and the one in use, then takes its price: a kill between the
  // writes leaves the character bought for free rather than the coins gone for nothing. False
  // (nothing written) when the balance is short; an owned character is only selected.
  static bool Purchase(SelectPicker& picker);

  int currentRenderID() const { return _currentRenderID; }

 private:
  SelectPicker* Picker(int renderID) const;
  void ShowInUse();
  void UpdatePickers();

  engine::Tween _tweenCoinButtonText;
  int _currentRenderID = 0;
};

}  // namespace game
