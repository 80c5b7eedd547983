/*
 * Turns plain calls into anchored rectangles carrying images, labels, buttons and tweens. Place
 * and Fill create the objects; most of the other builders add components to an object the caller
 * passes in and return the one worth adjusting further. Captions, corner covers and scrolling
 * texts go on a stretched child made by Fill. AddButton and AddMaskText read the object's
 * sizeDelta once, while building, so the rectangle must have its final fixed size before they run.
 */
#include "content/ui/ui_build.h"

#include <algorithm>
#include <cmath>

#include "content/ui/theme.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/ui_effects.h"
#include "framework/tween/tween_ui_scale.h"
#include "framework/ui/mask_text.h"
#include "framework/ui/selectable_effect.h"

namespace game::content::ui {

engine::GameObject* Place(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                          glm::vec2 size) {
  // With the anchor doubling as pivot, anchor {1, 1} and position {-20, -20} put the object's top
  // right corner 20 units inside the parent's.
  return Place(name, parent, anchor, anchor, position, size);
}

engine::GameObject* Place(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 pivot,
                          glm::vec2 position, glm::vec2 size) {
  engine::GameObject* go = engine::GameObject::CreateUI(name, parent);
  engine::RectTransform* rt = go->rectTransform();
  // Both anchors on one point make sizeDelta the actual size, independent of the parent's.
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = pivot;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return go;
}

engine::GameObject* Fill(const std::string& name, engine::GameObject* parent, glm::vec4 insets) {
  engine::GameObject* go = engine::GameObject::CreateUI(name, parent);
  engine::RectTransform* rt = go->rectTransform();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 0.5f};
  // Stretched: the size delta is the change from the parent's size, the position the offset of the centre.
  rt->sizeDelta = {-(insets.x + insets.z), -(insets.y + insets.w)};
  // Insets {20, 0, 0, 0} give a size delta of {-20, 0} and a position of {10, 0}: the left edge
  // moves in by 20 and the right edge stays put.
  rt->anchoredPosition = {(insets.x - insets.z) / 2, (insets.y - insets.w) / 2};
  return go;
}

engine::Image* AddImage(engine::GameObject* go, const engine::Color& color, const std::string& sprite) {
  auto* image = go->AddComponent<engine::Image>();
  image->color = color;
  image->sprite = sprite;
  return image;
}

engine::TextLabel* AddLabel(engine::GameObject* go, const std::string& text, float size, const engine::Color& color,
                            engine::TextAlignment alignment) {
  auto* label = go->AddComponent<engine::TextLabel>();
  // Large type in the display face, the rest in the text face, never below the readable minimum.
  label->font = size >= Look(TextStyle::Button).size * 0.8f ? kDisplayFace : kTextFace;
  // Raised only after the face is chosen, so the requested size decides the face; a request of 20
  // is set at 28.
  size = std::max(size, kMinTextSize);
  label->text = text;
  label->fontSize = size;
  label->color = color;
  label->alignment = alignment;
  // Keeps a caption from catching presses meant for the plate beneath it.
  label->raycastTarget = false;
  return label;
}

engine::TextLabel* Caption(engine::GameObject* parent, const std::string& text, float size, const engine::Color& color,
                           engine::TextAlignment alignment) {
  engine::TextLabel* label = AddLabel(Fill("Label", parent, {8, 4, 8, 4}), text, size, color, alignment);
  label->wordWrap = true;
  return label;
}

engine::Button* AddButton(engine::GameObject* go, const engine::Color& color, const std::string& caption,
                          float captionSize, const engine::Color& captionColor) {
  engine::Image* plate = AddImage(go, color);
  auto* button = go->AddComponent<engine::Button>();
  button->transition = engine::Selectable::Transition::ColorTint;
  button->targetGraphic = plate;
  // A fully transparent colour gets no rim, rounding or press growth, leaving just the pressable
  // area and any caption.
  if (color.a > 0) {
    // The theme's key: rounded, on a deeper rim, growing a little while pressed.
    const glm::vec2 size = go->rectTransform()->sizeDelta;
    // The shorter side decides: a 520 x 140 button gets a radius of 42.
    plate->cornerRadius = std::min(size.x, size.y) * 0.3f;
    auto* rim = go->AddComponent<engine::Shadow>();
    rim->effectColor = {color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, color.a};
    rim->effectDistance = {0, -8};
    go->AddComponent<KivSelectableEffect>()->DefaultDuration = 0.12f;
  }
  // Without a caption no "Label" child exists.
  if (!caption.empty()) Caption(go, caption, captionSize, captionColor);
  return button;
}

engine::Image* AddIconTo(engine::GameObject* go, Icon icon, const engine::Color& tint) {
  return AddImage(go, tint, IconSprite(icon));
}

// White, so the image's colour tints it; {0.9, 0.9} lies about 1.27 from the centre and is opaque,
// {0.5, 0.5} is clear.
glm::vec4 CornerCoverPainter(glm::vec2 p) { return {1, 1, 1, std::hypot(p.x, p.y) > 1 ? 1.0f : 0.0f}; }

engine::Image* RoundPictureCorners(engine::GameObject* picture, float radius, const engine::Color& surround) {
  // Sliced, the sprite's quarters fill the corners and its clear middle the rest.
  auto* image = AddImage(Fill("Corners", picture), surround, kCornerCoverSprite);
  image->type = engine::ImageType::Sliced;
  image->cornerRadius = radius;
  // Pointer hits pass through to the picture.
  image->raycastTarget = false;
  return image;
}

KivMaskText* AddMaskText(engine::GameObject* go, float size, const engine::Color& color) {
  go->AddComponent<engine::RectMask>();
  AddLabel(Fill("Text", go), "", size, color, engine::TextAlignment::Left);
  auto* mask = go->AddComponent<KivMaskText>();
  // Needs a fixed width: on a stretched object sizeDelta.x is only the difference from the
  // parent's width.
  mask->MaxWidth = go->rectTransform()->sizeDelta.x;
  return mask;
}

KivTweenUIScale* AddCoinPulse(engine::GameObject* go) {
  auto* pulse = go->AddComponent<KivTweenUIScale>();
  pulse->FromValue = glm::vec3(1);
  pulse->ToValue = glm::vec3(1.15f);
  pulse->Duration = 0.15f;
  pulse->StyleForward = KivTweenStyle::LoopWithCount;
  pulse->LoopCountForward = 2;
  pulse->EaseForward = engine::Ease::OutQuad;
  // Called last, once every setting above is in place.
  pulse->Reset();
  return pulse;
}

}  // namespace game::content::ui
