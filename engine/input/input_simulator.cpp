/*
 * Turns scripted calls into the same raw events a device backend delivers. Each call goes through
 * Push, which stamps an event and queues it until the input system's Poll takes the whole queue.
 * The simulator remembers where the mouse and each finger are, so that releases and clicks need no
 * position from the caller.
 */
#include "engine/input/input_simulator.h"

#include <algorithm>
#include <memory>

#include "engine/core/world.h"
#include "engine/input/input_system.h"

namespace engine {

InputSimulator& InputSimulator::Install(World& world) {
  auto sim = std::make_unique<InputSimulator>(world.clock());
  // Taken before the move, since sim is null afterwards. It dangles once another backend is
  // installed.
  InputSimulator& ref = *sim;
  world.Service<InputSystem>().UseBackend(std::move(sim));
  return ref;
}

void InputSimulator::Push(InputEventKind kind, int id, glm::vec2 position) {
  InputEvent e;
  e.kind = kind;
  e.id = id;
  e.position = position;
  // A time given with At serves one event only; the next goes back to the frame's time.
  e.timestamp = _hasAt ? _at : _clock.realtime;
  _hasAt = false;
  _queue.push_back(e);
}

glm::vec2 InputSimulator::FingerPosition(int finger) const {
  for (const auto& [id, p] : _fingers)
    if (id == finger) return p;
  return glm::vec2(0.0f);
}

void InputSimulator::FingerDown(int finger, glm::vec2 position) {
  // Dropping an older entry first keeps one position per finger, even when a down is repeated.
  std::erase_if(_fingers, [&](const auto& f) { return f.first == finger; });
  _fingers.emplace_back(finger, position);
  Push(InputEventKind::FingerDown, finger, position);
}

void InputSimulator::DragTo(int finger, glm::vec2 position) {
  // A finger that isn't down still queues its move, which the input system then drops.
  for (auto& [id, p] : _fingers)
    if (id == finger) p = position;
  Push(InputEventKind::FingerMove, finger, position);
}

void InputSimulator::FingerUp(int finger) {
  // The position must be read before the entry is erased, or the release would land at (0, 0).
  Push(InputEventKind::FingerUp, finger, FingerPosition(finger));
  std::erase_if(_fingers, [&](const auto& f) { return f.first == finger; });
}

void InputSimulator::FingerCancel(int finger) {
  Push(InputEventKind::FingerCancel, finger, FingerPosition(finger));
  std::erase_if(_fingers, [&](const auto& f) { return f.first == finger; });
}

void InputSimulator::MouseMove(glm::vec2 position) {
  _mouse = position;
  Push(InputEventKind::MouseMove, 0, position);
}

void InputSimulator::MouseDown(int button) { Push(InputEventKind::MouseButtonDown, button, _mouse); }
void InputSimulator::MouseUp(int button) { Push(InputEventKind::MouseButtonUp, button, _mouse); }
void InputSimulator::PressBack() { Push(InputEventKind::BackKey, 0, _mouse); }
void InputSimulator::PressPause() { Push(InputEventKind::PauseKey, 0, _mouse); }

void InputSimulator::KeyDown(KeyCode key) { Push(InputEventKind::KeyDown, static_cast<int>(key), _mouse); }

void InputSimulator::KeyUp(KeyCode key) { Push(InputEventKind::KeyUp, static_cast<int>(key), _mouse); }

void InputSimulator::PadButtonDown(PadButton b) { Push(InputEventKind::PadButtonDown, static_cast<int>(b), _mouse); }
void InputSimulator::PadButtonUp(PadButton b) { Push(InputEventKind::PadButtonUp, static_cast<int>(b), _mouse); }
void InputSimulator::PadAxisTo(PadAxis axis, float value) {
  // The value travels in position.x and is not clamped here.
  Push(InputEventKind::PadAxis, static_cast<int>(axis), glm::vec2(value, 0));
}
void InputSimulator::PadAdded(int pad) { Push(InputEventKind::PadAdded, pad, _mouse); }
void InputSimulator::PadRemoved(int pad) { Push(InputEventKind::PadRemoved, pad, _mouse); }

void InputSimulator::SetScreen(glm::vec2 size, Rect safeArea) {
  Push(InputEventKind::Screen, 0, size);
  // Push has no safe area parameter, so it is filled in on the event just queued.
  _queue.back().safeArea = safeArea;
}

void InputSimulator::Poll(std::vector<InputEvent>& out) {
  // Appends, as Poll must, and then empties the queue so that no event is delivered twice.
  out.insert(out.end(), _queue.begin(), _queue.end());
  _queue.clear();
}

}  // namespace engine
