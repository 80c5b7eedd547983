#pragma once
// KivSelectableEffect: press feedback for a button — grows its target to 1.1 × its base scale on
// press and returns on release, optionally recolouring images and labels — and press, release
// and held events carrying the pointer's button.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_handlers.h"

namespace engine {
class Image;
class RectTransform;
class TextLabel;
}  // namespace engine

namespace game {

class KivBlankBatchedBehaviour;

class KivSelectableEffect : public engine::Behaviour,
                            public engine::IPointerDownHandler,
                            public engine::IPointerUpHandler {
 public:
  enum class DefaultEvent { None = 0, Press = 1, Release = 2, Both = 3 };
  enum class ColorChange { None = 0, Image = 1, Text = 2, TextLabel = 3, Both = 4 };
  using UIButtonEvent = engine::Event<engine::PointerButton>;

  engine::RectTransform* MainTarget = nullptr;  // nullptr: its own rectangle
  bool UsingPressEvent = false;
  UIButtonEvent OnButtonPressEvent;
  bool UsingReleaseEvent = false;
  UIButtonEvent OnButtonReleaseEvent;
  bool UsingHeldEvent = false;
  UIButtonEvent OnButtonHeldEvent;
  DefaultEvent UsingDefaultEvent = DefaultEvent::Both;
  ColorChange UsingColorChange = ColorChange::None;
  float DefaultDuration = 0.15f;
  engine::Color StartColor = engine::Color::White();
  engine::Color EndColor = engine::Color::Black();
  std::vector<engine::Image*> Images;
  // The engine has one kind of text; both lists hold text labels.
  std::vector<engine::TextLabel*> Texts;
  std::vector<engine::TextLabel*> TextLabels;

  bool isPressed() const { return _pressed; }
  glm::vec3 baseScale() const { return _baseScale; }

  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Animate(bool press);
  void SetColors(const engine::Color& color, bool allLists);

  glm::vec3 _baseScale{1.0f};
  bool _pressed = false;
  engine::PointerEventData _heldPointer;
  engine::Tween _animation;
  // The held events' per-frame relay, made on the first press that needs it: an effect that sat
  // in the batched updates itself would cost every button of a long list a visit each frame.
  engine::Ref<KivBlankBatchedBehaviour> _heldRelay;
};

}  // namespace game
