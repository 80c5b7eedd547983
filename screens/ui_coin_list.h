#pragma once
// UICoinList: the base of the menu pages whose entries pay coins (achievements, rewards) — the
// entries' column, the coin balance counting up as they are claimed, and back.
#include "engine/tween/tween.h"
#include "framework/core/event_manager.h"
#include "framework/ui/base_ui.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class KivMaskText;

class UICoinList : public KivBaseUI {
 public:
  engine::GameObject* ContentScroller = nullptr;  // the entries are copied under it
  engine::Button* BackButton = nullptr;
  KivMaskText* CoinText = nullptr;  // the balance

  // Wires the back button and the balance; a page builds its entries after this.
  void Initialize() override;
  // Shows the balance at once, ending a count-up left running.
  void ShowOther() override;
  void OnBackButtonClick();
  void OnCoinPlayerChanged(const Payload& payload);

 protected:
  // The back key (Escape, a controller's B) closes it.
  UICoinList() { CanBackWhenShowing = true; }

 private:
  engine::Tween _tweenCoinText;
};

}  // namespace game
