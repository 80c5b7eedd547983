#include "content/layouts/ui_kit.h"

#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "framework/tween/tween_ui_alpha.h"
#include "framework/tween/tween_ui_control.h"
#include "framework/tween/tween_ui_scale.h"

namespace game::content::ui {

namespace {

// The member must already be a component with FromValue and ToValue set, so that both are in place
// when Reset runs. The easing set here is a default that a caller may replace afterwards.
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

engine::GameObject* Centered(const std::string& name, engine::GameObject* parent, glm::vec2 anchor,
                             glm::vec2 position, glm::vec2 size) {
  return Place(name, parent, anchor, {0.5f, 0.5f}, position, size);
}

engine::Image* Backdrop(engine::GameObject* go, const engine::Color& color) {
  auto* image = AddImage(go, color);
  image->raycastTarget = true;
  return image;
}

engine::TextLabel* Label(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                         glm::vec2 size, const std::string& text, float fontSize) {
  return AddLabel(Centered(name, parent, anchor, position, size), text, fontSize, Colors().text);
}

engine::Button* Button(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size, const std::string& caption, ButtonStyle style) {
  ButtonSpec spec;
  spec.label = caption;
  spec.style = style;
  spec.size = size;
  auto* button = AddButton(parent, name, spec);
  auto* rt = button->gameObject()->rectTransform();
  // The spec carries no position, so placement is written once AddButton has made the rectangle.
  // Both anchors meet at one point, so the button does not stretch with its parent.
  rt->anchorMin = rt->anchorMax = anchor;
  rt->anchoredPosition = position;
  return button;
}

engine::Image* Bar(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                   glm::vec2 size, const engine::Color& color) {
  // A pill, like the rest of the theme; the fill stays one as it grows.
  auto* track = Centered(name, parent, anchor, position, size);
  auto* groove = AddImage(track, engine::Color(1, 1, 1, 0.15f));
  groove->raycastTarget = false;
  groove->cornerRadius = size.y / 2;
  auto* fill = AddImage(Fill("Fill", track), color);
  fill->raycastTarget = false;
  fill->cornerRadius = size.y / 2;
  fill->type = engine::ImageType::Filled;
  fill->fillMethod = engine::FillMethod::Horizontal;
  fill->fillAmount = 0;
  return fill;
}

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
  // Has to follow Group, which would overwrite it with OutQuad. Only the forward run overshoots;
  // the reverse keeps InQuad.
  member->EaseForward = engine::Ease::OutBack;
  return control;
}

engine::ParticleSystem* Burst(engine::GameObject* go, const std::string& sprite, int count, float size,
                              const engine::Color& tint) {
  auto* ps = go->AddComponent<engine::ParticleSystem>();
  ps->main.loop = false;
  ps->main.playOnAwake = false;
  ps->main.duration = 1;
  ps->main.startLifetime = 1.1f;
  // Thrown straight up at this speed, a sprite peaks about 180 units up after 0.48 s, and when its
  // 1.1 s end it is some 125 units below where it started.
  ps->main.startSpeed = 750;
  ps->main.startSize = size;
  ps->main.startColor = tint;
  ps->main.gravityModifier = 160;  // canvas units: about 1570 units/s² pulls them back down
  ps->main.maxParticles = count;
  ps->shape.angle = 40;
  ps->shape.radius = size;
  // Nothing trickles out over time: the whole count leaves in the single burst at time 0, and
  // maxParticles equals count so that it fits.
  ps->emission.rateOverTime = engine::MinMaxCurve::Constant(0);
  ps->emission.bursts = {{0, count}};
  ps->overLifetime.enabled = true;
  ps->overLifetime.colorEnd = {1, 1, 1, 0};
  ps->overLifetime.sizeEnd = 0.6f;
  ps->renderer.texture = sprite;
  // List entries are copied from their templates after start-up, where a component wakes as it is
  // added, before playOnAwake above was read as false: without this the burst waits, playing, for
  // its screen to show, and every entry bursts the first time the screen opens.
  ps->Stop(true, true);
  return ps;
}

}  // namespace game::content::ui
