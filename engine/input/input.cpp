/*
 * Answers the game's polled questions about input and the screen by forwarding each call to the
 * InputSystem of the current world. The system is looked up afresh on each call and nothing is
 * cached here. Answers change when InputSystem::Update applies the frame's events, so reads
 * between two updates agree. Where no world is current, reads fall back to false, zero or an empty
 * value, so callers need no check of their own.
 */
#include "engine/input/input.h"

#include "engine/input/input_system.h"

namespace engine {

// The span looks straight into the system's own list, which the next Update erases from and adds
// to, so don't keep it across frames.
std::span<const Touch> Input::touches() {
  InputSystem* s = InputSystem::Current();
  if (!s) return {};
  return s->touches();
}

// The idle touch is static so the returned reference outlives the call. Its fingerId is 0, which a
// real finger can have too, so compare index with touchCount() to tell them apart.
const Touch& Input::GetTouch(int index) {
  static const Touch kIdle{};
  auto all = touches();
  return index >= 0 && index < static_cast<int>(all.size()) ? all[index] : kIdle;
}

glm::vec2 Input::mousePosition() {
  InputSystem* s = InputSystem::Current();
  return s ? s->mousePosition() : glm::vec2(0.0f);
}

bool Input::GetMouseButton(int button) {
  InputSystem* s = InputSystem::Current();
  return s && s->mouseHeld(button);
}

bool Input::GetMouseButtonDown(int button) {
  InputSystem* s = InputSystem::Current();
  return s && s->mouseDown(button);
}

bool Input::GetMouseButtonUp(int button) {
  InputSystem* s = InputSystem::Current();
  return s && s->mouseUp(button);
}

bool Input::pauseKeyDown() {
  const InputSystem* s = InputSystem::Current();
  return s && s->pauseKeyDown();
}

bool Input::backKeyDown() {
  InputSystem* s = InputSystem::Current();
  return s && s->backKeyDown();
}

bool Input::GetKey(KeyCode key) {
  InputSystem* s = InputSystem::Current();
  return s && s->keyHeld(key);
}

bool Input::GetKeyDown(KeyCode key) {
  InputSystem* s = InputSystem::Current();
  return s && s->keyDown(key);
}

// 0 also means the key has not been pressed yet.
double Input::GetKeyDownTime(KeyCode key) {
  InputSystem* s = InputSystem::Current();
  return s ? s->keyPressTime(key) : 0;
}

double Input::GetMouseButtonDownTime(int button) {
  InputSystem* s = InputSystem::Current();
  return s ? s->mousePressTime(button) : 0;
}

// Opposite directions cancel: Left arrow with D gives 1 - 1 = 0, while D with the d-pad's right is
// still 1, not 2.
float Input::GetAxisRaw(std::string_view axis) {
  bool minus = false, plus = false;
  if (axis == "Horizontal") {
    minus = GetKey(KeyCode::LeftArrow) || GetKey(KeyCode::A) || GetPadButton(PadButton::DpadLeft);
    plus = GetKey(KeyCode::RightArrow) || GetKey(KeyCode::D) || GetPadButton(PadButton::DpadRight);
  } else if (axis == "Vertical") {
    // KeyCode has no W or S, so unlike the horizontal axis this one has no letter keys.
    minus = GetKey(KeyCode::DownArrow) || GetPadButton(PadButton::DpadDown);
    plus = GetKey(KeyCode::UpArrow) || GetPadButton(PadButton::DpadUp);
  }
  return static_cast<float>(static_cast<int>(plus) - static_cast<int>(minus));
}

bool Input::GetPadButton(PadButton button) {
  InputSystem* s = InputSystem::Current();
  return s && s->padHeld(button);
}

bool Input::GetPadButtonDown(PadButton button) {
  InputSystem* s = InputSystem::Current();
  return s && s->padDown(button);
}

float Input::GetPadAxis(PadAxis axis) {
  InputSystem* s = InputSystem::Current();
  return s ? s->padAxis(axis) : 0.0f;
}

int Input::padsConnected() {
  InputSystem* s = InputSystem::Current();
  return s ? s->padsConnected() : 0;
}

bool Input::padRemoved() {
  InputSystem* s = InputSystem::Current();
  return s && s->padRemoved();
}

int Screen::width() {
  InputSystem* s = InputSystem::Current();
  return s ? static_cast<int>(s->screenSize().x) : 0;
}

int Screen::height() {
  InputSystem* s = InputSystem::Current();
  return s ? static_cast<int>(s->screenSize().y) : 0;
}

Rect Screen::safeArea() {
  InputSystem* s = InputSystem::Current();
  return s ? s->safeArea() : Rect{};
}

}  // namespace engine
