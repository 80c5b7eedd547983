#include "content/layouts/ui_kit.h"

#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"

namespace game::content::ui {

const Palette& Colors() {
  static const Palette palette;
  return palette;
}

engine::GameObject* Stretch(const std::string& name, engine::GameObject* parent) {
  auto* go = engine::GameObject::CreateUI(name, parent);
  auto* rt = go->rectTransform();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  return go;
}

engine::GameObject* Place(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                          glm::vec2 size) {
  auto* go = engine::GameObject::CreateUI(name, parent);
  auto* rt = go->rectTransform();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return go;
}

engine::Image* AddImage(engine::GameObject* go, const engine::Color& color, bool raycastTarget) {
  auto* image = go->AddComponent<engine::Image>();
  image->color = color;
  image->raycastTarget = raycastTarget;
  return image;
}

engine::TextLabel* AddLabel(engine::GameObject* go, const std::string& text, float fontSize,
                            const engine::Color& color) {
  auto* label = go->AddComponent<engine::TextLabel>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  label->raycastTarget = false;
  return label;
}

engine::TextLabel* Label(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                         glm::vec2 size, const std::string& text, float fontSize) {
  return AddLabel(Place(name, parent, anchor, position, size), text, fontSize, Colors().text);
}

engine::Button* Button(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size, const std::string& caption, const engine::Color& face) {
  auto* go = Place(name, parent, anchor, position, size);
  auto* image = AddImage(go, face, true);
  auto* button = go->AddComponent<engine::Button>();
  button->transition = engine::Selectable::Transition::ColorTint;
  button->targetGraphic = image;
  auto* label = Stretch("Label", go);
  AddLabel(label, caption, size.y * 0.42f, Colors().text);
  return button;
}

engine::Image* Bar(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                   glm::vec2 size, const engine::Color& color) {
  auto* track = Place(name, parent, anchor, position, size);
  AddImage(track, Colors().track);
  auto* fill = AddImage(Stretch("Fill", track), color);
  fill->type = engine::ImageType::Filled;
  fill->fillMethod = engine::FillMethod::Horizontal;
  fill->fillAmount = 0;
  return fill;
}

}  // namespace game::content::ui

#include "engine/ui/canvas_group.h"
#include "framework/tween/tween_ui_alpha.h"
#include "framework/tween/tween_ui_control.h"
#include "framework/tween/tween_ui_scale.h"

namespace game::content::ui {

namespace {

template <class Member>
KivTweenUIControl* Group(engine::GameObject* target, Member* member, float duration) {
  member->Duration = duration;
  member->EaseForward = engine::Ease::OutQuad;
  member->EaseReverse = engine::Ease::InQuad;
  member->Reset();
  auto* control = target->AddComponent<KivTweenUIControl>();
  control->MainTarget = target;
  control->ListTween.push_back(member);
  return control;
}

}  // namespace

KivTweenUIControl* FadeGroup(engine::GameObject* target, float duration) {
  // A group fades the whole subtree, not only the target's own graphic.
  if (!target->GetComponent<engine::CanvasGroup>()) target->AddComponent<engine::CanvasGroup>();
  auto* member = target->AddComponent<KivTweenUIAlpha>();
  member->FromValue = 0;
  member->ToValue = 1;
  return Group(target, member, duration);
}

KivTweenUIControl* ScaleGroup(engine::GameObject* target, float from, float to, float duration) {
  auto* member = target->AddComponent<KivTweenUIScale>();
  member->FromValue = glm::vec3(from);
  member->ToValue = glm::vec3(to);
  auto* control = Group(target, member, duration);
  member->EaseForward = engine::Ease::OutBack;
  return control;
}

}  // namespace game::content::ui
