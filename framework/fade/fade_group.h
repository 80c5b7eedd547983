#pragma once
// FadeGroup: fades a subtree of world renderers together with one value between 0 and 1, sent
// through AlphaChanged to every FadeObjectBase of the group (animated with TweenGroup, or at once
// by invoking AlphaChanged).
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "framework/fade/fade_object_base.h"

namespace game {

enum class InitializeOnEvent { Awake = 0, Start = 1 };

class FadeGroup : public engine::Behaviour {
 public:
  float ValueOnEditor = 1;
  InitializeOnEvent InitializeOn = InitializeOnEvent::Awake;
  std::vector<engine::Ref<FadeObjectBase>> AllFadedObject;
  // The group value channel; anyone may invoke it. Initialize subscribes the group's handler.
  engine::Event<float> AlphaChanged;

  // Runs once: gathers the members when none are listed, captures their colours, subscribes.
  void Initialize();
  // Sends startValue at the start, the linear mix while it runs and exactly endValue at the end.
  // A second call runs alongside the first unless the caller kills the returned tween.
  engine::Tween TweenGroup(float startValue, float endValue, float duration);
  // Every FadeObjectBase on this object and its active descendants.
  void GetAllFadeObject();

  // Authoring helpers.
  // Adds the matching fade member to every object of the subtree, then gathers and resets.
  void SetupOnEditor();
  void ResetValueInChild();
  void RemoveFadeGroup();
  void SetValueOnEditor(float value);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void OnAlphaChanged(float value);

  bool _initialized = false;
};

}  // namespace game
