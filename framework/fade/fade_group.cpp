/*
 * Drives the alpha of a set of fade members from one value. At run time Initialize captures the
 * members' colours and subscribes the handler, after which each AlphaChanged value, including
 * those sent by TweenGroup, reaches every live member. The authoring calls go to the members
 * directly and need no subscription.
 */
#include "framework/fade/fade_group.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "framework/fade/fade_mesh_renderer.h"
#include "framework/fade/fade_particle_renderer.h"
#include "framework/fade/fade_sprite_renderer.h"
#include "framework/tween/value_tween_action.h"

namespace game {

namespace {

// An inactive child cuts off its whole subtree, but the starting object is taken whatever its own
// state.
void Collect(engine::GameObject* go, std::vector<engine::Ref<FadeObjectBase>>& out) {
  for (FadeObjectBase* member : go->GetComponents<FadeObjectBase>()) out.emplace_back(member);
  for (const auto& child : go->children())
    if (child->activeSelf()) Collect(child.get(), out);
}

// An object gets at most one kind of member, with sprite tested before particle system and mesh
// last; an existing member is not doubled. Inactive children are visited too, although Collect
// later skips them.
void AddMembers(engine::GameObject* go) {
  if (go->GetComponent<engine::SpriteRenderer>()) {
    if (!go->GetComponent<FadeSpriteRenderer>()) go->AddComponent<FadeSpriteRenderer>();
  } else if (go->GetComponent<engine::ParticleSystem>()) {
    if (!go->GetComponent<FadeParticleRenderer>()) go->AddComponent<FadeParticleRenderer>();
  } else if (go->GetComponent<engine::MeshRenderer>()) {
    if (!go->GetComponent<FadeMeshRenderer>()) go->AddComponent<FadeMeshRenderer>();
  }
  for (const auto& child : go->children()) AddMembers(child.get());
}

}  // namespace

void FadeGroup::Awake() {
  if (InitializeOn == InitializeOnEvent::Awake) Initialize();
}

void FadeGroup::Start() {
  if (InitializeOn == InitializeOnEvent::Start) Initialize();
}

void FadeGroup::Initialize() {
  // A second pass would subscribe the handler again and update each member twice per value.
  if (_initialized) return;
  _initialized = true;
  // A list filled beforehand is kept as it is.
  if (AllFadedObject.empty()) GetAllFadeObject();
  for (const auto& member : AllFadedObject)
    if (member) member->GetRenderObject();
  AlphaChanged.AddListener([this](float value) { OnAlphaChanged(value); });
}

void FadeGroup::OnAlphaChanged(float value) {
  for (const auto& member : AllFadedObject)
    if (member) member->UpdateAlpha(value);
}

engine::Tween FadeGroup::TweenGroup(float startValue, float endValue, float duration) {
  // The tween runs a progress p from 0 to 1, and the value is mixed from it: from 1 to 0.25 at p =
  // 0.5 gives 1 + 0.5 * -0.75 = 0.625. The callbacks capture this, hence the link to the
  // component.
  return KivValueTweenAction::AddValueTweenAction(
      0, 1, duration, [this, startValue] { AlphaChanged.Invoke(startValue); },
      [this, startValue, endValue](float p) {
        AlphaChanged.Invoke(startValue + std::clamp(p, 0.0f, 1.0f) * (endValue - startValue));
      },
      [this, endValue] { AlphaChanged.Invoke(endValue); }, engine::Ease::Linear)
      .SetLink(this);
}

void FadeGroup::GetAllFadeObject() {
  AllFadedObject.clear();
  Collect(gameObject(), AllFadedObject);
}

void FadeGroup::SetupOnEditor() {
  AddMembers(gameObject());
  GetAllFadeObject();
  ResetValueInChild();
}

void FadeGroup::ResetValueInChild() {
  for (const auto& member : AllFadedObject)
    if (member) member->ResetOnEditor();
  ValueOnEditor = 1;
}

void FadeGroup::RemoveFadeGroup() {
  for (const auto& member : AllFadedObject)
    if (member) engine::DestroyImmediate(member.Get());
  AllFadedObject.clear();
  // Must come last, since the member list belongs to this object.
  engine::DestroyImmediate(this);
}

void FadeGroup::SetValueOnEditor(float value) {
  ValueOnEditor = value;
  for (const auto& member : AllFadedObject)
    if (member) member->UpdateAlphaOnEditor(value);
}

}  // namespace game
