// The achievements screen: one card per goal in a scrolling column, the balance at the top.
#include "content/layouts/list_kit.h"
#include "content/layouts/screen_layouts.h"
#include "content/ui/menu_background.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "screens/achievement_display.h"
#include "screens/ui_achievement.h"

namespace game::content {

namespace {

const engine::Color kLockedRim{0.26f, 0.24f, 0.42f, 1};

// One goal's card: description and coins, and the claim button over a "DONE" mark that shows
// once the button is gone. The button's face reads CLAIM once the goal is complete, else LOCKED.
engine::GameObject* BuildAchievementEntry(engine::GameObject* parent) {
  auto* card = ui::EntryCard(parent, 170);
  auto* display = card->AddComponent<AchievementDisplay>();
  ui::EntryTexts(display, card, {310, 25}, {560, 70}, 44);  // over the coins it pays
  ui::Label("Done", card, {1, 0.5f}, {-160, 0}, {260, 80}, "DONE", 44)->color = ui::Colors().success;
  display->RewardButton = ui::Button("RewardButton", card, {1, 0.5f}, {-170, 0}, {280, 110}, "", ui::ButtonStyle::Gold);
  auto* face = display->RewardButton->gameObject();
  display->CompleteImage = ui::Fill("CompleteImage", face);
  ui::AddLabel(display->CompleteImage, "CLAIM", 48, ui::Colors().ink);
  // The locked face covers the gold one and its rim with a rim of its own, so nothing gold shows
  // on a goal that cannot be claimed yet.
  display->NoneCompleteImage = ui::Fill("NoneCompleteImage", face, {0, -10, 0, 0});
  ui::AddImage(display->NoneCompleteImage, kLockedRim)->cornerRadius = 36;
  auto* lockedFace = ui::Fill("Face", display->NoneCompleteImage, {0, 10, 0, 0});
  ui::AddImage(lockedFace, ui::Colors().locked)->cornerRadius = 36;
  ui::AddLabel(ui::Fill("Label", lockedFace), "LOCKED", 44, ui::Colors().textDim);
  display->ParticleSystem = ui::Burst(ui::Centered("ClaimEffect", card, {1, 0.5f}, {-170, 0}, {10, 10}), "coin", 14, 56);
  return card;
}

}  // namespace

UIAchievement* BuildUIAchievement(engine::GameObject* parent) {
  auto* root = ui::Fill("UIAchievement", parent);
  ui::Backdrop(root, ui::MenuVeil());  // over the menu backdrop
  auto* screen = root->AddComponent<UIAchievement>();
  ui::CoinListFrame(screen, root, "ACHIEVEMENTS");
  screen->AchievementDisplayTemplate = {"Achievement", &BuildAchievementEntry};
  return screen;
}

}  // namespace game::content
