/*
 * Builds one display per entry of AchievementController::Achievements, then refreshes them each
 * time the screen is shown. The list must be filled before Initialize, and its achievements must
 * outlive the displays, which receive raw pointers.
 */
#include "screens/ui_achievement.h"

#include <string>

#include "engine/core/game_object.h"
#include "screens/achievement_display.h"
#include "songs/achievement.h"
#include "songs/achievement_controller.h"

namespace game {

void UIAchievement::Initialize() {
  UICoinList::Initialize();
  for (const auto& achievement : AchievementController::Achievements) {
    engine::GameObject* copy = ContentScroller ? AchievementDisplayTemplate.Copy(ContentScroller) : nullptr;
    auto* display = copy ? copy->GetComponent<AchievementDisplay>() : nullptr;
    // Without a scroller or the display component, the achievement is skipped and gets no entry.
    if (!display) continue;
    copy->name = "Achievement " + std::string(AchievesName(static_cast<Achieves>(achievement->ID)));
    display->Initialize(achievement.get());
    _displays.push_back(display);
  }
}

void UIAchievement::ShowOther() {
  UICoinList::ShowOther();
  for (auto* display : _displays) display->UpdateRender();
}

}  // namespace game
