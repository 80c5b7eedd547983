// The character-select screen: the picked character turning on a plate at the top, five tiles
// with each character idling in its own picture, and the buy and select buttons.
#include <string>

#include "content/layouts/list_kit.h"
#include "content/ui/banner_place.h"
#include "content/layouts/screen_layouts.h"
#include "content/looks/character_stage.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "framework/ui/mask_text.h"
#include "screens/select_picker.h"
#include "screens/ui_select_player.h"

namespace game::content {

namespace {

struct CharacterLook {
  PlayerRenderID id;
  const char* name;
  int price;  // 0: owned from the start
};

// Row order is the order of the tiles from left to right. The build loop reads SelectStage::kCells
// rows, so the table needs at least that many. Portraits and previews are picked by id instead, so
// reordering rows does not mix them up.
constexpr CharacterLook kCharacters[] = {{PlayerRenderID::Cat, "CAT", 0},
                                         {PlayerRenderID::Chicken, "CHICKEN", 500},
                                         {PlayerRenderID::Lion, "LION", 1000},
                                         {PlayerRenderID::Monkey, "MONKEY", 1500},
                                         {PlayerRenderID::Penguin, "PENGUIN", 2000}};

// Five tiles and four gaps come to 5 * 184 + 4 * 10 = 960 across.
constexpr glm::vec2 kTile{184, 300};
constexpr float kTileGap = 10;
// The 3:4 shape is also passed to BuildSelectStage as the aspect, so changing one side alone
// alters that ratio too.
constexpr glm::vec2 kPicture{168, 224};  // inside a tile, above its caption

constexpr float kTileRadius = 22;
constexpr float kFrame = 8;

// A picture of the tile's character from the portrait strip, its corners rounded to sit inside
// the tile's.
void AddPortrait(engine::GameObject* tile, int cell) {
  auto* picture = ui::Centered("Portrait", tile, {0.5f, 1}, {0, -8 - kPicture.y / 2}, kPicture);
  auto* image = ui::AddImage(picture, engine::Color::White(), SelectStage::kTilesTexture);
  image->uvRect = {static_cast<float>(cell) / SelectStage::kCells, 0, 1.0f / SelectStage::kCells, 1};
  image->raycastTarget = false;
  ui::RoundPictureCorners(picture, kTileRadius - 8, ui::Colors().panel);
}

// The one in use: a gold rounded plate just larger than the tile (and the rim under it), behind
// it, so a gold ring shows round its edge.
engine::GameObject* SelectedFrame(engine::GameObject* tile) {
  constexpr float rim = 8;
  auto* frame = ui::Fill("SelectedFrame", tile, {-kFrame, -kFrame - rim, -kFrame, -kFrame});
  auto* image = ui::AddImage(frame, ui::Colors().gold);
  image->cornerRadius = kTileRadius + kFrame;
  image->raycastTarget = false;
  return frame;
}

// And a gold caption with its name.
engine::GameObject* SelectedLook(engine::GameObject* tile, const char* name) {
  auto* look = ui::Fill("SelectedObject", tile);
  auto* caption = ui::Centered("Caption", look, {0.5f, 0}, {0, 32}, {kTile.x - 12, 52});
  ui::AddImage(caption, ui::Colors().gold)->cornerRadius = 26;
  ui::AddLabel(ui::Fill("Name", caption), name, 30, ui::Colors().ink);
  return look;
}

SelectPicker* BuildTile(engine::GameObject* row, const CharacterLook& look, int index, engine::GameObject* preview) {
  const float x = (static_cast<float>(index) - 2) * (kTile.x + kTileGap);
  auto* tile = ui::Centered(std::string("Picker ") + look.name, row, {0.5f, 0.5f}, {x, 0}, kTile);
  auto* picker = tile->AddComponent<SelectPicker>();
  picker->PlayerRenderID = look.id;
  picker->FirstActive = look.price == 0;
  picker->CoinUnlock = look.price;
  picker->CharacterName = look.name;
  picker->PlayerRenderObject = preview;
  picker->SelectedFrame = SelectedFrame(tile);
  picker->Button = ui::AddButton(ui::Fill("Button", tile), ui::Colors().panel);
  picker->Button->GetComponent<engine::Image>()->cornerRadius = kTileRadius;
  AddPortrait(tile, static_cast<int>(look.id));
  auto* caption = ui::Centered("Caption", tile, {0.5f, 0}, {0, 32}, {kTile.x - 12, 52});
  picker->UnlockedObject = ui::Fill("UnlockedObject", caption);
  ui::AddLabel(picker->UnlockedObject, look.name, 30, ui::Colors().text);
  picker->LockedObject = ui::Fill("LockedObject", tile);
  ui::Label("Price", picker->LockedObject, {0.5f, 0}, {0, 32}, {kTile.x - 12, 52},
            std::to_string(look.price) + " <size=30><sprite=0></size>", 30)
      ->color = ui::Colors().gold;
  // Dimmed picture and a lock: not yet bought.
  auto* shade = ui::AddImage(ui::Centered("Shade", picker->LockedObject, {0.5f, 1}, {0, -8 - kPicture.y / 2}, kPicture),
                             engine::Color(0, 0, 0, 0.35f));
  shade->cornerRadius = kTileRadius - 8;
  shade->raycastTarget = false;
  ui::AddIcon(ui::Centered("Lock", picker->LockedObject, {1, 1}, {-30, -30}, {50, 50}), "Icon", ui::Icon::Lock, 44)
      ->raycastTarget = false;
  picker->SelectedObject = SelectedLook(tile, look.name);
  return picker;
}

// A bottom action button whose caption the screen rewrites.
engine::Button* ActionButton(engine::GameObject* root, const char* name, float x, ui::ButtonStyle style,
                             engine::TextLabel*& caption) {
  auto* button = ui::Button(name, root, {0.5f, 0}, {x, 250}, {440, 150}, "PURCHASED", style);
  button->gameObject()->AddComponent<engine::CanvasGroup>();  // faded while it cannot be pressed
  // Written through the reference parameter, so the caller's own field on the screen ends up
  // pointing at this button's label.
  caption = button->gameObject()->GetComponentInChildren<engine::TextLabel>();
  return button;
}

}  // namespace

UISelectPlayer* BuildUISelectPlayer(engine::GameObject* parent) {
  auto* root = ui::Fill("UISelectPlayer", parent);
  ui::Backdrop(root, ui::Colors().ink);
  auto* screen = root->AddComponent<UISelectPlayer>();
  screen->BackButton = ui::PageHeader(root, "HEROES", "BackButton");
  screen->CoinButtonText = ui::CoinPill(root);
  screen->CoinButtonEffect = ui::AddCoinPulse(screen->CoinButtonText->transform()->parent()->gameObject());

  const SelectStage stage = BuildSelectStage(kPicture.x / kPicture.y);
  screen->Stage = stage.root;
  // A column from the top (the preview, the name, the tiles), so it stays in one piece on shorter
  // screens; the buttons keep to the bottom.
  auto* preview = ui::Centered("Preview", root, {0.5f, 1}, {0, -617}, {840, 735});  // the stage camera's shape
  auto* stageImage = ui::AddImage(preview, engine::Color::White(), SelectStage::kPreviewTexture);
  stageImage->raycastTarget = false;
  ui::RoundPictureCorners(preview, 40, ui::Colors().ink);

  screen->NameText = ui::Label("NameText", root, {0.5f, 1}, {0, -1045}, {700, 100}, "", 72);
  screen->NameText->color = ui::Colors().text;
  auto* row = ui::Centered("Pickers", root, {0.5f, 1}, {0, -1125 - kTile.y / 2}, {5 * kTile.x + 4 * kTileGap, kTile.y});
  for (int i = 0; i < SelectStage::kCells; ++i) {
    const CharacterLook& look = kCharacters[i];
    screen->Pickers.push_back(BuildTile(row, look, i, stage.previews[static_cast<size_t>(look.id)]));
  }
  screen->BuyButton = ActionButton(root, "BuyButton", -235, ui::ButtonStyle::Gold, screen->CoinText);
  screen->SelectButton = ActionButton(root, "SelectButton", 235, ui::ButtonStyle::Primary, screen->SelectText);
  screen->UsingTweenShow = true;
  screen->TweenUIShow = ui::FadeGroup(root, 0.2f);
  ui::CarryBanner(root);  // its buttons stand above it
  return screen;
}

}  // namespace game::content
