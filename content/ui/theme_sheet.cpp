/*
 * Lays out sample text, a song card, a grid of icon buttons and a progress bar on a fresh canvas,
 * using the theme's own helpers so the sheet shows what screens get. The local Place makes a sized
 * holder measured down from its parent's top, and the theme helper then fills or centres its
 * element inside. Theme values are overridden only after the helper returns, because styling would
 * overwrite them.
 */
#include "content/ui/theme_sheet.h"

#include "content/ui/theme.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"

namespace game::content::ui {

namespace {
// A child laid out by its centre's position from the parent's top centre, and its size.
engine::GameObject* Place(engine::GameObject* parent, const char* name, glm::vec2 fromTop, glm::vec2 size) {
  auto* go = engine::GameObject::CreateUI(name, parent);
  auto* rect = go->rectTransform();
  rect->anchorMin = rect->anchorMax = {0.5f, 1};
  // Canvas y grows upwards and the anchor is the top edge, so the distance down is negated: {0,
  // 170} becomes (0, -170).
  rect->anchoredPosition = {fromTop.x, -fromTop.y};
  rect->sizeDelta = size;
  return go;
}
}  // namespace

engine::GameObject* BuildThemeSheet() {
  auto* canvas = engine::GameObject::CreateUI("Theme Sheet");
  canvas->AddComponent<engine::Canvas>();
  auto* back = canvas->AddComponent<engine::Image>();
  back->color = Colors().ink;

  AddText(Place(canvas, "Title", {0, 170}, {1000, 140}), "Title", "TEMPO TRAIL", TextStyle::Title);
  AddText(Place(canvas, "Caption", {0, 260}, {1000, 60}), "Caption", "Hop along the beat", TextStyle::Caption);

  // Children of the card count from its own top. The card is 560 high and centred at 620, so its
  // top is at 340 and the heading at 80 lands at 420 on the canvas.
  auto* card = Place(canvas, "Card", {0, 620}, {940, 560});
  AddPanel(card, "Panel", PanelStyle::Card);
  AddText(Place(card, "Heading", {0, 80}, {860, 90}), "Heading", "Neon Skyline", TextStyle::Heading);
  AddText(Place(card, "Body", {0, 160}, {860, 60}), "Body", "Tempo Trail Studio  -  128 BPM", TextStyle::Body);
  auto* row = Place(card, "Row", {0, 280}, {860, 120});
  AddPanel(row, "Panel", PanelStyle::Row);
  // The row is 860 wide, so its left edge is at -430; an 80-wide disc centred at -350 leaves a
  // 40-unit margin.
  AddIcon(row, "Disc", Icon::Disc, 80)->gameObject()->rectTransform()->anchoredPosition.x = -350;
  AddText(row, "Best", "Best  1234 <size=40><sprite=0></size>", TextStyle::Body);
  // The button takes its size from the spec, not from its holder, so the two sizes are kept equal.
  AddButton(Place(card, "Play", {-200, 450}, {400, 140}), "Button", {"PLAY", ButtonStyle::Primary, {400, 140}, true, Icon::Play});
  AddButton(Place(card, "Unlock", {220, 450}, {380, 140}), "Button", {"500", ButtonStyle::Gold, {380, 140}, true, Icon::Coin});

  auto* number = Place(canvas, "Score", {0, 1000}, {1000, 120});
  AddText(number, "Score", "2048", TextStyle::Number);
  AddText(Place(canvas, "Judgement", {0, 1110}, {1000, 90}), "Judgement", "PERFECT x19", TextStyle::Hud)->color =
      Colors().gold;

  const Icon icons[] = {Icon::Coin, Icon::Gear,  Icon::Gift, Icon::Trophy, Icon::Character, Icon::Lock, Icon::Play,
                        Icon::Pause, Icon::Disc, Icon::Back, Icon::Ad,     Icon::Star,      Icon::Check, Icon::Close};
  // The count must match the array above, which leaves out Chevron and Hand.
  for (int i = 0; i < 14; ++i) {
    // Seven columns 140 apart, centred on the canvas, in two rows. Index 9 is column 2, row 1: x =
    // -420 + 280 = -140, y = 1300 + 150 = 1450.
    const glm::vec2 at(-420.0f + static_cast<float>(i % 7) * 140, 1300.0f + static_cast<float>(i / 7) * 150);
    auto* cell = Place(canvas, "Icon", at, {120, 120});
    AddButton(cell, "Button", {"", ButtonStyle::Round, {120, 120}, true, icons[i]});
  }
  AddButton(Place(canvas, "Secondary", {-230, 1700}, {420, 130}), "Button", {"SONGS", ButtonStyle::Secondary, {420, 130}});
  AddButton(Place(canvas, "Quiet", {230, 1700}, {420, 130}), "Button", {"Settings", ButtonStyle::Quiet, {420, 130}, true, Icon::Gear});
  auto* bar = Place(canvas, "Progress", {0, 1880}, {860, 44});
  AddPanel(bar, "Track", PanelStyle::Pill);
  // Added after the track so that it draws over it.
  auto* fill = AddPanel(bar, "Fill", PanelStyle::Pill);
  fill->color = Colors().success;
  fill->type = engine::ImageType::Filled;
  fill->fillAmount = 0.62f;
  AddText(Place(canvas, "Small", {0, 1980}, {1000, 50}), "Small", "The smallest label: 28 px", TextStyle::Caption)
      ->fontSize = kMinTextSize;
  return canvas;
}

}  // namespace game::content::ui
