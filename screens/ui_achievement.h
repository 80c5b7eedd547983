#pragma once
// UIAchievement: the achievements screen — one entry per goal, the coin balance counting up as
// rewards are claimed, and back.
#include <vector>

#include "framework/pool/prefab.h"
#include "screens/ui_coin_list.h"

namespace game {

class AchievementDisplay;

class UIAchievement : public UICoinList {
 public:
  KivPrefab AchievementDisplayTemplate;

  void Initialize() override;
  // Also brings every entry up to date with its goal.
  void ShowOther() override;

  const std::vector<AchievementDisplay*>& displays() const { return _displays; }

 private:
  std::vector<AchievementDisplay*> _displays;
};

}  // namespace game
