/*
 * Builds the rewards page on top of the coin list's set-up: a reward's TypeGet picks the template
 * to copy under ContentScroller, and the copy's display is bound to that reward.
 */
#include "screens/ui_reward.h"

#include <string>

#include "engine/core/game_object.h"
#include "screens/reward_display.h"
#include "songs/reward_controller.h"

namespace game {

void UIReward::Initialize() {
  UICoinList::Initialize();
  // TypeGet's number indexes this array, so the order must match it.
  const KivPrefab* templates[] = {&FreeRewardDisplayTemplate, &ADSRewardDisplayTemplate, &DailyRewardDisplayTemplate};
  for (const auto& reward : RewardController::Rewards) {
    const int kind = static_cast<int>(reward->TypeGet);
    if (kind < 0 || kind > 2 || !ContentScroller) continue;
    engine::GameObject* copy = templates[kind]->Copy(ContentScroller);
    auto* display = copy ? copy->GetComponent<RewardDisplay>() : nullptr;
    if (!display) continue;
    copy->name = "Reward " + std::to_string(reward->ID);
    display->Initialize(reward.get());
    _displays.push_back(display);
  }
}

}  // namespace game
