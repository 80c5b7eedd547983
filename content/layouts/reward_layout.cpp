// The rewards screen: one card per reward in a scrolling column, the balance at the top.
#include <string>

#include "content/layouts/list_kit.h"
#include "content/layouts/screen_layouts.h"
#include "content/ui/menu_background.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "screens/reward_display.h"
#include "screens/ui_reward.h"

namespace game::content {

namespace {

// Holds what differs between the kinds of card; BuildRewardEntry lays out the rest alike. The
// strings are bare pointers and must outlive the template that keeps a copy of the look, which the
// literals in BuildUIReward do.
struct EntryLook {
  const char* tag;
  const char* caption;
  ui::ButtonStyle style;
  bool adIcon;
};

// One reward card: kind tag, description, the coins, and the claim button over a "CLAIMED" mark
// that shows once the button is gone.
engine::GameObject* BuildRewardEntry(engine::GameObject* parent, RewardTypeGet kind, const EntryLook& look) {
  auto* card = ui::EntryCard(parent, 200);
  auto* display = card->AddComponent<RewardDisplay>();
  display->TypeGet = kind;
  auto* tag = ui::Label("Tag", card, {0, 1}, {170, -45}, {280, 50}, look.tag, 34);
  tag->color = ui::Colors().textDim;
  tag->alignment = engine::TextAlignment::Left;
  ui::EntryTexts(display, card, {270, 5}, {480, 70}, 48);  // between its tag and its coins
  auto* claimed = ui::Label("Claimed", card, {1, 0.5f}, {-160, 0}, {260, 80}, "CLAIMED", 44);
  claimed->color = ui::Colors().success;
  ui::ButtonSpec spec{.label = look.caption, .style = look.style, .size = {320, 120}, .hasIcon = look.adIcon,
                      .icon = ui::Icon::Ad};
  display->RewardButton = ui::AddButton(card, "RewardButton", spec);
  auto* rt = display->RewardButton->gameObject()->rectTransform();
  rt->anchorMin = rt->anchorMax = {1, 0.5f};
  rt->anchoredPosition = {-180, 0};
  display->ParticleSystem = ui::Burst(ui::Centered("ClaimEffect", card, {1, 0.5f}, {-160, 0}, {10, 10}), "coin", 14, 56);
  return card;
}

// The lambda captures kind and look by value, since it can run long after this call's arguments
// are gone.
KivPrefab Template(RewardTypeGet kind, EntryLook look) {
  return {"Reward", [kind, look](engine::GameObject* parent) { return BuildRewardEntry(parent, kind, look); }};
}

}  // namespace

UIReward* BuildUIReward(engine::GameObject* parent) {
  auto* root = ui::Fill("UIReward", parent);
  ui::Backdrop(root, ui::MenuVeil());  // over the menu backdrop
  auto* screen = root->AddComponent<UIReward>();
  ui::CoinListFrame(screen, root, "REWARDS");
  screen->FreeRewardDisplayTemplate = Template(RewardTypeGet::Free, {"FREE GIFT", "CLAIM", ui::ButtonStyle::Gold, false});
  screen->ADSRewardDisplayTemplate = Template(RewardTypeGet::ADS, {"WATCH A VIDEO", "VIDEO", ui::ButtonStyle::Secondary, true});
  screen->DailyRewardDisplayTemplate = Template(RewardTypeGet::Daily, {"EVERY DAY", "CLAIM", ui::ButtonStyle::Primary, false});
  return screen;
}

}  // namespace game::content
