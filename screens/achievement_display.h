#pragma once
// AchievementDisplay: one entry of the achievements screen — the goal, its coins, its open or
// completed look and the claim button (hidden once the coins are taken).
#include "engine/core/component.h"
#include "framework/core/event_manager.h"

namespace engine {
class Button;
class GameObject;
class ParticleSystem;
class TextLabel;
}  // namespace engine

namespace game {

class Achievement;
class KivMaskText;

class AchievementDisplay : public engine::Behaviour {
 public:
  engine::GameObject* CompleteImage = nullptr;
  engine::GameObject* NoneCompleteImage = nullptr;
  engine::Button* RewardButton = nullptr;
  KivMaskText* Description = nullptr;
  engine::TextLabel* CoinGetText = nullptr;
  engine::ParticleSystem* ParticleSystem = nullptr;

  void Initialize(Achievement* achievement);
  void UpdateRender();
  void OnAchievementUpdate(const Payload& payload);
  void OnRewardButtonClick();

  const Achievement* achievementData() const { return _achievementData; }

 private:
  Achievement* _achievementData = nullptr;
};

}  // namespace game
