#include "engine/input/input.h"

#include "engine/input/input_system.h"

namespace engine {

std::span<const Touch> Input::touches() {
  InputSystem* s = InputSystem::Current();
  if (!s) return {};
  return s->touches();
}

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

float Input::GetAxisRaw(std::string_view axis) {
  if (axis != "Horizontal") return 0.0f;
  const bool left = GetKey(KeyCode::LeftArrow) || GetKey(KeyCode::A);
  const bool right = GetKey(KeyCode::RightArrow) || GetKey(KeyCode::D);
  return static_cast<float>(static_cast<int>(right) - static_cast<int>(left));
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
