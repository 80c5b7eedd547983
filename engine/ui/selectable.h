#pragma once
// Selectable: the base of widgets the player presses (buttons, toggles): the interactable switch,
// honoured together with every CanvasGroup above, an optional colour tint while pressed, and how
// keyboard and controller navigation treats it (UiNavigation).
#include <functional>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/ui/event_handlers.h"

namespace engine {

class Graphic;

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  enum class Transition { None, ColorTint };

  bool interactable = true;
  Transition transition = Transition::None;
  Graphic* targetGraphic = nullptr;  // tinted while pressed
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};  // multiplies the graphic's own colour
  // False: the navigation focus never lands here (a control another input already covers).
  bool navigable = true;
  // Where the focus goes first on a screen, and where it returns when its widget goes away.
  bool preferredFocus = false;

  // Its own switch and every CanvasGroup from its object up.
  bool IsInteractable() const;
  bool isPressed() const { return _pressed; }

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;

  // Told of every accepted click (for automation and logs): after the click's listeners ran,
  // unless one of them refused it through RefuseClick (a debounced button ignoring a double tap).
  static inline std::function<void(const Selectable&)> clickObserver;
  static void RefuseClick() { _clickRefused = true; }

 protected:
  // Runs a click's listeners, then tells the observer unless they refused it.
  template <class Listeners>
  void Click(Listeners&& listeners) {
    _clickRefused = false;
    listeners();
    if (clickObserver && !_clickRefused && IsAlive()) clickObserver(*this);
    _clickRefused = false;
  }

  void OnDisable() override;

 private:
  void Release();

  static inline bool _clickRefused = false;
  bool _pressed = false;
  Color _restColor;
};

}  // namespace engine
