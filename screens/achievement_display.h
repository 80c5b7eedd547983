#pragma once
// AchievementDisplay: one entry of the achievements screen — the goal, its coins, its open or
// completed look and the claim button (hidden once the coins are taken).
#include "framework/core/event_manager.h"
#include "screens/coin_entry_display.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class Achievement;

class AchievementDisplay : public CoinEntryDisplay {
 public:
  engine::GameObject* CompleteImage = nullptr;
  engine::GameObject* NoneCompleteImage = nullptr;

  void Initialize(Achievement* achievement);
  void UpdateRender();
  void OnAchievementUpdate(const Payload& payload);
  void OnRewardButtonClick();

  const Achievement* achievementData() const { return _achievementData; }

 private:
  Achievement* _achievementData = nullptr;
};

}  // namespace game
