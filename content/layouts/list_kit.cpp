/*
 * Builds the shared parts of list pages: header, coin balance, clipped scrolling column and entry
 * cards. CoinListFrame assembles the first three on a root and stores their handles in the screen,
 * leaving the column empty. Entries are then made with EntryCard and EntryTexts under the content
 * object that ScrollColumn returns, and its layout group stacks them.
 */
#include "content/layouts/list_kit.h"

#include <algorithm>

#include "content/ui/banner_place.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text_label.h"
#include "engine/ui/vertical_layout_group.h"
#include "framework/ui/mask_text.h"
#include "screens/coin_entry_display.h"
#include "screens/ui_coin_list.h"

namespace game::content::ui {

engine::Button* PageHeader(engine::GameObject* root, const std::string& title, const std::string& backName) {
  // Between the back button and the coin pill; a long title takes a smaller size to fit.
  constexpr float kWidth = 480, kSize = 84;
  auto* label = Label("Title", root, {0.5f, 1}, {-55, -150}, {kWidth, 140}, title, kSize);
  label->color = Colors().gold;
  const float width = label->preferredWidth();
  // The width was measured at kSize, so scaling by the ratio fits it: a 600 wide title gets 84 *
  // 480 / 600 = 67.2. The floor wins for very long titles, which can then still overrun.
  if (width > kWidth) label->fontSize = std::max(kMinTextSize, kSize * kWidth / width);
  auto* back = Button(backName, root, {0, 1}, {130, -150}, {150, 150}, "", ButtonStyle::Round);
  AddIcon(back->gameObject(), "Icon", Icon::Back, 80);
  return back;
}

KivMaskText* CoinPill(engine::GameObject* root) {
  auto* pill = Centered("Coins", root, {1, 1}, {-170, -150}, {280, 110});
  StylePanel(AddImage(pill, Colors().panel), PanelStyle::Pill);
  AddImage(Centered("CoinIcon", pill, {0, 0.5f}, {55, 0}, {70, 70}), engine::Color::White())->sprite = "coin";
  // Keep this a direct child of the pill: the character screen finds the pill as the parent of the
  // returned component's object.
  auto* window = Centered("CoinText", pill, {0.5f, 0.5f}, {35, 0}, {180, 90});
  AddLabel(Fill("Text", window), "0", 56, Colors().gold);
  return window->AddComponent<KivMaskText>();
}

engine::GameObject* ScrollColumn(engine::GameObject* root, float top, float bottom) {
  auto* view = Fill("ContentView", root, {0, bottom, 0, top});
  AddImage(view, engine::Color(0, 0, 0, 0));  // drags anywhere on the list scroll it
  view->AddComponent<engine::RectMask>();
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  scroll->horizontal = false;
  scroll->movementType = engine::ScrollRect::MovementType::Elastic;
  // Anchor and pivot both sit at the top edge, so the column grows downwards from there. The zero
  // height is only a start, since fitContentHeight sets it from the entries.
  auto* content = Place("ContentScroller", view, {0.5f, 1}, {0.5f, 1}, {0, 0}, {kEntryWidth, 0});
  auto* column = content->AddComponent<engine::VerticalLayoutGroup>();
  // Two 200 high cards give 20 + 200 + 24 + 200 + 20 = 464.
  column->padding.top = column->padding.bottom = 20;
  column->spacing = 24;
  column->childAlignment = engine::TextAlignment::Top;
  column->fitContentHeight = true;
  scroll->content = content->rectTransform();
  return content;
}

engine::GameObject* EntryCard(engine::GameObject* parent, float height) {
  auto* card = Place("Entry", parent, {0.5f, 1}, {0.5f, 1}, {0, 0}, {kEntryWidth, height});
  StylePanel(AddImage(card, Colors().panel), PanelStyle::Card);
  card->GetComponent<engine::Image>()->raycastTarget = false;  // drags pass to the list
  return card;
}

void EntryTexts(CoinEntryDisplay* display, engine::GameObject* card, glm::vec2 position, glm::vec2 size,
                float textSize) {
  auto* description = Centered("Description", card, {0, 0.5f}, position, size);
  AddLabel(Fill("Text", description), "", textSize, Colors().text);
  display->Description = description->AddComponent<KivMaskText>();
  display->Description->CentreWhenFits = false;
  // Centred at 170 and 280 wide, its left edge is at 30, in line with the reward card's
  // description (270 - 480 / 2).
  display->CoinGetText = Label("CoinGetText", card, {0, 0}, {170, 45}, {280, 60}, "", textSize);
  display->CoinGetText->color = Colors().gold;
  display->CoinGetText->alignment = engine::TextAlignment::Left;
}

void CoinListFrame(UICoinList* screen, engine::GameObject* root, const std::string& title) {
  screen->BackButton = PageHeader(root, title, "BackButton");
  screen->CoinText = CoinPill(root);
  screen->ContentScroller = ScrollColumn(root, 280, 40);
  AddScreenTransition(screen, root);
  // ScrollColumn returns the moving content, so its parent, the clipped view with the fixed
  // insets, is handed over here.
  CarryBanner(root, {screen->ContentScroller->transform()->parent()->gameObject()});
}

}  // namespace game::content::ui
