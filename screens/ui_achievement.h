#pragma once
// UIAchievement: the achievements screen — one entry per goal, the coin balance counting up as
// rewards are claimed, and back.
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

class AchievementDisplay;
class KivMaskText;

class UIAchievement : public KivBaseUI {
 public:
  KivPrefab AchievementDisplayTemplate;
  engine::GameObject* ContentScroller = nullptr;
  engine::Button* BackButton = nullptr;
  KivMaskText* CoinText = nullptr;  // the balance

  void Initialize() override;
  void ShowOther() override;
  void OnBackButtonClick();
  // The back key (Escape, a controller's B) closes it.
  UIAchievement() { CanBackWhenShowing = true; }
  void OnCoinPlayerChanged(const Payload& payload);

  const std::vector<AchievementDisplay*>& displays() const { return _displays; }

 private:
  std::vector<AchievementDisplay*> _displays;
  engine::Tween _tweenCoinText;
};

}  // namespace game
