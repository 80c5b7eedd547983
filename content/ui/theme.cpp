/*
 * Holds the interface's colours and text looks and turns them into finished widgets. The Style
 * functions dress a component that already exists, while the Add functions create an object, place
 * it in its parent and then style it, so both routes give the same look. InstallTheme hands the
 * fonts and icon painters to the atlas under the face and sprite names that the looks and icons
 * refer to. Screen transitions share state: each one registers its scale tween in a list, through
 * which SetTransitionMotion reaches screens built earlier.
 */
#include "content/ui/theme.h"

#include <array>
#include <cstdint>
#include <vector>

#include "content/ui/focus_look.h"
#include "content/ui/ui_build.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/font_atlas.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_effects.h"
#include "framework/tween/tween_ui_alpha.h"
#include "framework/tween/tween_ui_control.h"
#include "framework/tween/tween_ui_scale.h"
#include "framework/ui/base_ui.h"
#include "framework/ui/selectable_effect.h"

namespace game::content::ui {

namespace {

constexpr engine::Color Hex(uint32_t rgb, float alpha = 1) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// Debian's packages; a face falls back to DejaVu (the atlas's default) when none is installed.
const char* const kDisplayFiles[] = {"/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf",
                                     "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
                                     "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
const char* const kTextFiles[] = {"/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
                                  "/usr/share/fonts/opentype/inter/Inter-SemiBold.otf",
                                  "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

// Stretches an existing object over its parent: with the anchors at opposite corners, sizeDelta is
// the difference from the parent's size, so 0 means equal.
void Fill(engine::GameObject* go) {
  auto* rect = go->rectTransform();
  rect->anchorMin = glm::vec2(0);
  rect->anchorMax = glm::vec2(1);
  rect->sizeDelta = glm::vec2(0);
}

// Here the anchors meet in one point, so sizeDelta is the size itself and does not follow the
// parent.
void Centre(engine::GameObject* go, glm::vec2 size) {
  auto* rect = go->rectTransform();
  rect->anchorMin = rect->anchorMax = glm::vec2(0.5f);
  rect->sizeDelta = size;
}

struct ButtonColours {
  engine::Color face, rim;
  TextStyle text;
};
ButtonColours ColoursOf(ButtonStyle style) {
  const Palette& c = Colors();
  switch (style) {
    case ButtonStyle::Primary: return {c.primary, c.primaryDeep, TextStyle::Button};
    case ButtonStyle::Secondary: return {c.secondary, c.secondaryDeep, TextStyle::Button};
    case ButtonStyle::Gold: return {c.gold, c.goldDeep, TextStyle::Button};
    case ButtonStyle::Quiet: return {c.panelLight, c.panel, TextStyle::Body};
    case ButtonStyle::Round: return {c.panelLight, c.ink, TextStyle::Body};
  }
  // Reached only by a value outside the enumerators, which then looks like a primary button.
  return {c.primary, c.primaryDeep, TextStyle::Button};
}

}  // namespace

const Palette& Colors() {
  static const Palette palette{
      .ink = Hex(0x171331),
      .panel = Hex(0x2A2358, 0.96f),
      .panelLight = Hex(0x3D3479),
      .primary = Hex(0xFF4F8B),
      .primaryDeep = Hex(0xB8275E),
      .secondary = Hex(0x3FB8F5),
      .secondaryDeep = Hex(0x1B77B5),
      .gold = Hex(0xFFC53D),
      .goldDeep = Hex(0xC98512),
      .success = Hex(0x3DDC97),
      .danger = Hex(0xFF5A5F),
      .locked = Hex(0x6E6898),
      .text = Hex(0xFFFFFF),
      .textDim = Hex(0xC4BEEA),
      .shadow = Hex(0x07051A, 0.55f),
      .scrim = Hex(0x0B0820, 0.72f),
  };
  return palette;
}

// The style's numeric value is the index, so the rows must stay in the order of TextStyle. A new
// style needs its row in the same place and a larger array size, as the index is not checked.
const TextLook& Look(TextStyle style) {
  static const std::array<TextLook, 7> looks = {{
      {kDisplayFace, 110, Hex(0xFFFFFF), true},  // Title
      {kDisplayFace, 68, Hex(0xFFFFFF), false},  // Heading
      {kDisplayFace, 84, Hex(0xFFFFFF), true},   // Number
      {kDisplayFace, 56, Hex(0xFFFFFF), false},  // Button
      {kTextFace, 42, Hex(0xFFFFFF), false},     // Body
      {kTextFace, 32, Hex(0xC4BEEA), false},     // Caption
      {kDisplayFace, 60, Hex(0xFFFFFF), true},   // Hud: over the run
  }};
  return looks[static_cast<size_t>(style)];
}

// Has to run before the atlas is built, because that is when the icons are painted into it. A
// sprite drawn by name needs its painter in this recipe, except the coin, which the atlas paints
// itself.
void InstallTheme() {
  engine::FontAtlasRecipe recipe;
  recipe.faces.push_back({kTextFace, {std::begin(kTextFiles), std::end(kTextFiles)}});
  recipe.faces.push_back({kDisplayFace, {std::begin(kDisplayFiles), std::end(kDisplayFiles)}});
  for (const auto& [name, painter] : IconPainters()) recipe.icons.emplace_back(name, painter);
  recipe.icons.emplace_back(kFocusRingSprite, FocusRingPainter());
  recipe.icons.emplace_back(kCornerCoverSprite, CornerCoverPainter);
  engine::FontAtlas::SetRecipe(std::move(recipe));
}

void StyleText(engine::TextLabel* label, TextStyle style) {
  const TextLook& look = Look(style);
  label->font = look.face;
  label->fontSize = look.size;
  label->color = look.color;
  engine::GameObject* go = label->gameObject();
  if (look.outline) {
    // An outline or shadow already on the object is reused, so styling a label again does not
    // stack a second one.
    auto* outline = go->GetComponent<engine::Outline>();
    if (!outline) outline = go->AddComponent<engine::Outline>();
    outline->effectColor = Hex(0x120E2A, 0.85f);
    // Outline and shadow grow with the text: a Title of 110 gets an outline of 7.7 and a shadow
    // 8.8 units down.
    outline->effectWidth = look.size * 0.07f;  // reads on the brightest skies too
    auto* shadow = go->GetComponent<engine::Shadow>();
    if (!shadow) shadow = go->AddComponent<engine::Shadow>();
    shadow->effectColor = Colors().shadow;
    shadow->effectDistance = {0, -look.size * 0.08f};
  }
}

engine::TextLabel* AddText(engine::GameObject* parent, std::string name, std::string text, TextStyle style) {
  auto* go = engine::GameObject::CreateUI(std::move(name), parent);
  Fill(go);
  auto* label = go->AddComponent<engine::TextLabel>();
  label->text = std::move(text);
  // Lets a tap on a caption reach the button or panel beneath it.
  label->raycastTarget = false;
  StyleText(label, style);
  return label;
}

void StylePanel(engine::Image* image, PanelStyle style) {
  const Palette& c = Colors();
  engine::GameObject* go = image->gameObject();
  image->sprite.clear();
  switch (style) {
    case PanelStyle::Card: image->color = c.panel, image->cornerRadius = 44; break;
    case PanelStyle::Row: image->color = c.panelLight, image->cornerRadius = 32; break;
    case PanelStyle::Pill: image->color = Hex(0x120E2A, 0.6f), image->cornerRadius = 999; break;
    // Returns instead of breaking, which skips the shadow: a scrim dims what lies behind it and
    // has no raised edge to cast one.
    case PanelStyle::Scrim: image->color = c.scrim, image->cornerRadius = 0; return;
  }
  auto* shadow = go->GetComponent<engine::Shadow>();
  if (!shadow) shadow = go->AddComponent<engine::Shadow>();
  shadow->effectColor = c.shadow;
  // A card's shadow falls further and is softer than that of a row or pill, so cards seem to float
  // higher.
  shadow->effectDistance = {0, style == PanelStyle::Card ? -14.0f : -8.0f};
  shadow->softness = style == PanelStyle::Card ? 18 : 8;
}

engine::Image* AddPanel(engine::GameObject* parent, std::string name, PanelStyle style) {
  auto* go = engine::GameObject::CreateUI(std::move(name), parent);
  Fill(go);
  auto* image = go->AddComponent<engine::Image>();
  StylePanel(image, style);
  return image;
}

// Makes a square icon in the middle of its parent. The sprites are white, so the tint is the
// colour seen; the coin has its own gold and needs a white tint to keep it.
engine::Image* AddIcon(engine::GameObject* parent, std::string name, Icon icon, float size,
                       const engine::Color& tint) {
  auto* go = engine::GameObject::CreateUI(std::move(name), parent);
  Centre(go, glm::vec2(size));
  auto* image = go->AddComponent<engine::Image>();
  image->sprite = IconSprite(icon);
  image->color = tint;
  image->raycastTarget = false;
  return image;
}

engine::Button* AddButton(engine::GameObject* parent, std::string name, const ButtonSpec& spec) {
  const ButtonColours colours = ColoursOf(spec.style);
  auto* go = engine::GameObject::CreateUI(std::move(name), parent);
  Centre(go, spec.size);
  // The face sits on its rim, which shows as a deeper band along the bottom: a pressable key.
  auto* face = go->AddComponent<engine::Image>();
  face->color = colours.face;
  // Half the shorter side makes a square button a full circle. Other styles use 0.32 of it, so a
  // 400 × 130 button gets corners of 41.6.
  face->cornerRadius = std::min(spec.size.x, spec.size.y) * (spec.style == ButtonStyle::Round ? 0.5f : 0.32f);
  auto* rim = go->AddComponent<engine::Shadow>();
  rim->effectColor = colours.rim;
  rim->effectDistance = {0, -10};
  auto* button = go->AddComponent<engine::Button>();
  // The pressed tint works on the face alone, and its slightly higher blue cools the colour as it
  // darkens.
  button->targetGraphic = face;
  button->transition = engine::Selectable::Transition::ColorTint;
  button->pressedColor = {0.82f, 0.82f, 0.86f, 1};
  auto* effect = go->AddComponent<KivSelectableEffect>();
  effect->DefaultDuration = 0.12f;

  const bool hasLabel = !spec.label.empty();
  // Height normally sets the icon's size; the width limit takes over only when the button is
  // narrower than 0.8 of its height.
  const float iconSize = std::min(spec.size.y * 0.56f, spec.size.x * 0.7f);
  if (spec.hasIcon) {
    engine::Image* icon = AddIcon(go, "Icon", spec.icon, iconSize);
    // Dark ink stands out on gold where white would be faint. The coin is left out because ink
    // would blacken its painted gold.
    icon->color = spec.style == ButtonStyle::Gold && spec.icon != Icon::Coin ? Colors().ink : Colors().text;
    // With a label, the icon leads on the left.
    if (hasLabel) icon->gameObject()->rectTransform()->anchoredPosition.x = -spec.size.x / 2 + iconSize * 0.5f + spec.size.y * 0.3f;
  }
  if (hasLabel) {
    engine::TextLabel* label = AddText(go, "Label", spec.label, colours.text);
    if (spec.style == ButtonStyle::Gold) label->color = Colors().ink;
    if (spec.hasIcon) {
      // The label takes the room right of the icon, centred there, so a long word never runs
      // under the icon.
      const float left = iconSize + spec.size.y * 0.4f, right = spec.size.y * 0.2f;
      // AddText stretched the label over the button, so a negative sizeDelta insets it. For a 400
      // × 130 button the icon is 72.8, left is 124.8 and right is 26: the label becomes 249.2 wide
      // and moves 49.4 to the right, starting 13 units after the icon.
      auto* rect = label->gameObject()->rectTransform();
      rect->sizeDelta.x = -(left + right);
      rect->anchoredPosition.x = (left - right) / 2;
    }
  }
  return button;
}

namespace {
// The settle of every screen transition, so the player's reduced-motion setting reaches them all.
std::vector<engine::Ref<KivTweenUIScale>>& Settles() {
  // The list outlives the screens, so it holds Refs, which test false once their tween is gone,
  // and does not keep plain pointers.
  static std::vector<engine::Ref<KivTweenUIScale>> settles;
  return settles;
}
constexpr float kSettleFrom = 0.96f;
// Remembers the setting, so that screens built after the change follow it too.
bool reducedSettle = false;
}  // namespace

void AddScreenTransition(KivBaseUI* screen, engine::GameObject* panel) {
  // A group fades the whole subtree, not only the panel's own graphic.
  if (!panel->GetComponent<engine::CanvasGroup>()) panel->AddComponent<engine::CanvasGroup>();
  auto* fade = panel->AddComponent<KivTweenUIAlpha>();
  fade->FromValue = 0;
  fade->ToValue = 1;
  auto* settle = panel->AddComponent<KivTweenUIScale>();
  // With reduced motion the scale runs from 1 to 1: the tween stays in place but nothing moves,
  // and only the fade is seen.
  settle->FromValue = glm::vec3(reducedSettle ? 1.0f : kSettleFrom);
  settle->ToValue = glm::vec3(1);
  auto* control = panel->AddComponent<KivTweenUIControl>();
  control->MainTarget = panel;
  // Both tweens get the same duration and easing, so the fade and the scale finish together. The
  // control plays them as one.
  for (KivTweenUI* member : {static_cast<KivTweenUI*>(fade), static_cast<KivTweenUI*>(settle)}) {
    member->Duration = 0.22f;
    member->EaseForward = engine::Ease::OutCubic;
    member->EaseReverse = engine::Ease::InCubic;
    member->Reset();
    control->ListTween.emplace_back(member);
  }
  auto& settles = Settles();
  // Drops the entries of destroyed screens before adding the new one, so rebuilding scenes does
  // not make the list grow without end.
  std::erase_if(settles, [](const engine::Ref<KivTweenUIScale>& s) { return !s; });
  settles.emplace_back(settle);
  screen->UsingTweenShow = true;
  screen->TweenUIShow = control;
}

// Applies the setting to both groups: the stored flag serves transitions still to be made, and the
// loop rewrites the start scale of those that exist, to 1 or back to 0.96.
void SetTransitionMotion(bool reduced) {
  reducedSettle = reduced;
  for (const auto& settle : Settles())
    if (settle) settle->FromValue = glm::vec3(reduced ? 1.0f : kSettleFrom);
}

}  // namespace game::content::ui
