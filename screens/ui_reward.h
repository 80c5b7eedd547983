#pragma once
// UIReward: the rewards screen — one entry per reward (free, rewarded-ad and daily kinds), the
// coin balance counting up as rewards are claimed, and back.
#include <vector>

#include "engine/tween/tween.h"
#include "framework/core/event_manager.h"
#include "framework/pool/prefab.h"
#include "framework/ui/base_ui.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class KivMaskText;
class RewardDisplay;

class UIReward : public KivBaseUI {
 public:
  KivPrefab FreeRewardDisplayTemplate;
  KivPrefab ADSRewardDisplayTemplate;
  KivPrefab DailyRewardDisplayTemplate;
  engine::GameObject* ContentScroller = nullptr;
  engine::Button* BackButton = nullptr;
  KivMaskText* CoinText = nullptr;  // the balance

  void Initialize() override;
  void ShowOther() override;
  void OnBackButtonClick();
  // The back key (Escape, a controller's B) closes it.
  UIReward() { CanBackWhenShowing = true; }
  void OnCoinPlayerChanged(const Payload& payload);

  const std::vector<RewardDisplay*>& displays() const { return _displays; }

 private:
  std::vector<RewardDisplay*> _displays;
  engine::Tween _tweenCoinText;
};

}  // namespace game
