/*
 * Pointer down and up each start a tween through Animate, raise their optional event and then
 * update the pressed state. That state, with the stored pointer data, is what the per-frame held
 * event reads. Awake has to record the resting scale first, since each tween's end point is
 * computed from it.
 */
#include "framework/ui/selectable_effect.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "framework/core/blank_behaviour.h"
#include "framework/tween/value_tween_action.h"

namespace game {

void KivSelectableEffect::Awake() {
  if (!MainTarget) MainTarget = gameObject()->rectTransform();
  if (MainTarget) _baseScale = MainTarget->localScale;
}

void KivSelectableEffect::OnEnable() {
  if (!MainTarget) MainTarget = gameObject()->rectTransform();
  // Paints all three lists whatever the colour mode, while the tween later recolours just the
  // lists the mode selects.
  if (UsingColorChange != ColorChange::None) SetColors(StartColor, true);
}

void KivSelectableEffect::OnDisable() {
  // Disabling ends the held events without raising the release event.
  _pressed = false;
  _heldPointer = {};
}

void KivSelectableEffect::OnPointerDown(engine::PointerEventData& data) {
  if (UsingDefaultEvent == DefaultEvent::Press || UsingDefaultEvent == DefaultEvent::Both) Animate(true);
  // Listeners run before _pressed is set, so isPressed() still reads false for a first press.
  if (UsingPressEvent) OnButtonPressEvent.Invoke(data.button);
  _heldPointer = data;
  _pressed = true;
  // The relay is kept after release, so later presses reuse its single listener; clearing _pressed
  // is enough to silence it.
  if (UsingHeldEvent && !_heldRelay) {
    _heldRelay = gameObject()->AddComponent<KivBlankBatchedBehaviour>();
    engine::Ref<KivSelectableEffect> self(this);
    _heldRelay->OnEventUpdate.AddListener([self] {
      if (self && self->_pressed && self->UsingHeldEvent) self->OnButtonHeldEvent.Invoke(self->_heldPointer.button);
    });
  }
}

void KivSelectableEffect::OnPointerUp(engine::PointerEventData& data) {
  if (UsingDefaultEvent == DefaultEvent::Release || UsingDefaultEvent == DefaultEvent::Both) Animate(false);
  if (UsingReleaseEvent) OnButtonReleaseEvent.Invoke(data.button);
  _pressed = false;
  _heldPointer = {};
}

void KivSelectableEffect::SetColors(const engine::Color& color, bool allLists) {
  const bool images = allLists || UsingColorChange == ColorChange::Image || UsingColorChange == ColorChange::Both;
  const bool texts = allLists || UsingColorChange == ColorChange::Text || UsingColorChange == ColorChange::Both;
  const bool labels = allLists || UsingColorChange == ColorChange::TextLabel || UsingColorChange == ColorChange::Both;
  if (images)
    for (engine::Image* i : Images)
      if (i) i->color = color;
  if (texts)
    for (engine::TextLabel* t : Texts)
      if (t) t->color = color;
  if (labels)
    for (engine::TextLabel* t : TextLabels)
      if (t) t->color = color;
}

void KivSelectableEffect::Animate(bool press) {
  // Two live tweens would both write the scale and colours.
  _animation.Kill();
  const glm::vec3 start = MainTarget ? MainTarget->localScale : _baseScale;
  // Measured from the base, not the current scale, so quick repeated presses don't compound: with
  // base 1, a release at 1.05 runs 1.05 to 1.
  const glm::vec3 end = press ? _baseScale * 1.1f : _baseScale;
  // The colour always runs the whole way, even after an interrupted press.
  const engine::Color from = press ? StartColor : EndColor;
  const engine::Color to = press ? EndColor : StartColor;
  _animation = KivValueTweenAction::AddValueTweenAction(
                   0, 1, DefaultDuration, {},
                   [this, start, end, from, to](float value) {
                     // Bounds the unclamped colour blend below as well as the scale.
                     const float p = std::clamp(value, 0.0f, 1.0f);
                     if (MainTarget) MainTarget->localScale = start + (end - start) * p;
                     if (UsingColorChange != ColorChange::None) SetColors(engine::Color::LerpUnclamped(from, to, p), false);
                   },
                   {}, engine::Ease::Linear)
                   .SetLink(this);
}

}  // namespace game
