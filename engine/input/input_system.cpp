/*
 * Builds each frame's input state by replaying raw events onto the state of the frame before. The
 * constructor hooks Update to the input stage; Update clears the one-frame flags, then passes the
 * waiting events and the freshly polled ones to Apply. Apply returns true when an event is
 * finished with, dropped ones included, and false when it must wait. A refused event also blocks
 * the later ones of its group (one finger, the mouse, the keys or the pad buttons), which keeps
 * each group in order.
 */
#include "engine/input/input_system.h"

#include <algorithm>

namespace engine {

InputSystem::InputSystem(World& world) : _backend(std::make_unique<NullInputBackend>()) {
  _touches.reserve(16);
  _events.reserve(64);
  _waiting.reserve(16);
  world.AddStageHook(Stage::Input, [this] { Update(); });
}

InputSystem* InputSystem::Current() {
  World* w = World::Current();
  return w ? &w->Service<InputSystem>() : nullptr;
}

void InputSystem::UseBackend(std::unique_ptr<InputBackend> backend) {
  // Null is ignored, so _backend always points at something for Update and backend() to use.
  if (backend) _backend = std::move(backend);
}

// Takes one press or release of a key or pad button. With down, up, down in one frame, the first
// down applies, the up sets blocked and the second down waits behind it. The next frame applies
// both, so up and down are then true together and held stays true.
bool InputSystem::Press(Button& b, bool down, double timestamp, bool& blocked) {
  if (blocked) return false;
  if (down == b.held) return true;  // auto-repeat, or a release never pressed: dropped
  // A tap within one frame counts for that frame; the release waits, keeping presses in order.
  if (!down && b.down) {
    blocked = true;
    return false;
  }
  b.held = down;
  (down ? b.down : b.up) = true;
  // A release leaves the time alone, so it can still be read after the button is up.
  if (down) b.pressedAt = timestamp;
  return true;
}

bool InputSystem::ApplyPad(const InputEvent& e) {
  switch (e.kind) {
    case InputEventKind::PadButtonDown:
    case InputEventKind::PadButtonUp: {
      // An id outside the array counts as handled; returning false would bring it back every
      // frame.
      if (e.id < 0 || e.id >= kPadButtonCount) return true;
      const bool down = e.kind == InputEventKind::PadButtonDown;
      Button& b = _padButtons[e.id];
      // Worked out before Press changes held, so a repeated down does not raise the back key
      // again.
      const bool pressed = down && !b.held && !_padBlocked;
      if (!Press(b, down, e.timestamp, _padBlocked)) return false;
      const auto button = static_cast<PadButton>(e.id);
      if (pressed && (button == PadButton::B || button == PadButton::Back)) _backKey = true;
      return true;
    }
    case InputEventKind::PadAxis:
      // Axis moves and connection changes don't look at _padBlocked, so they can take effect ahead
      // of a button release that waits.
      if (e.id >= 0 && e.id < kPadAxisCount) _padAxes[e.id] = e.position.x;
      return true;
    case InputEventKind::PadAdded:
      if (std::find(_pads.begin(), _pads.end(), e.id) == _pads.end()) _pads.push_back(e.id);
      return true;
    case InputEventKind::PadRemoved: {
      auto it = std::find(_pads.begin(), _pads.end(), e.id);
      // An unknown id does not raise _padRemoved.
      if (it == _pads.end()) return true;
      _pads.erase(it);
      _padRemoved = true;
      return true;
    }
    default:
      return true;
  }
}

// The pointer goes stale as soon as _touches grows or is erased from.
Touch* InputSystem::Find(int fingerId) {
  for (Touch& t : _touches)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

void InputSystem::Update() {
  // Last frame's lifted fingers go; the rest rest until an event moves them.
  std::erase_if(_touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : _touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = glm::vec2(0.0f);
  }
  // Only the one-frame edges are cleared; held lasts until a release is applied.
  for (Button& b : _mouse) b.down = b.up = false;
  for (Button& k : _keys) k.down = k.up = false;
  for (Button& k : _padButtons) k.down = k.up = false;
  _backKey = false;
  _pauseKey = false;
  _padRemoved = false;

  // The events that waited come first, then the new ones.
  _events.swap(_waiting);
  _waiting.clear();
  _backend->Poll(_events);
  // Blocks last one frame. They must be lifted before the replay, or the events that waited would
  // be refused again.
  _blockedFingers.clear();
  _mouseBlocked = false;
  _keysBlocked = false;
  _padBlocked = false;
  for (const InputEvent& e : _events)
    if (!Apply(e)) _waiting.push_back(e);
  _events.clear();
}

bool InputSystem::Apply(const InputEvent& e) {
  switch (e.kind) {
    case InputEventKind::FingerDown:
    case InputEventKind::FingerMove:
    case InputEventKind::FingerUp:
    case InputEventKind::FingerCancel: {
      auto blocked = [&] {
        _blockedFingers.push_back(e.id);
        return false;
      };
      if (std::find(_blockedFingers.begin(), _blockedFingers.end(), e.id) != _blockedFingers.end()) return false;
      Touch* t = Find(e.id);
      const bool lifted = t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
      if (e.kind == InputEventKind::FingerDown) {
        // For a tap followed by a new down in frame 1, frame 1 shows Began, frame 2 Ended and
        // frame 3 Began again, after the lifted touch was erased.
        if (lifted) return blocked();  // a new press of a finger lifted this frame
        // A second down for a finger already down restarts its touch in place, so an id is never
        // listed twice.
        if (!t) t = &_touches.emplace_back();
        *t = Touch{e.id, e.position, glm::vec2(0.0f), TouchPhase::Began, e.timestamp};
        return true;
      }
      if (!t || lifted) return true;  // nothing down under that id: dropped
      if (e.kind == InputEventKind::FingerMove) {
        // A finger that went down this frame has no movement yet: it is Began where it now is.
        if (t->phase != TouchPhase::Began) {
          // Movements add up over the frame: x going 10, 14, 11 gives 4 - 3 = 1.
          t->deltaPosition += e.position - t->position;
          t->phase = TouchPhase::Moved;
        }
        t->position = e.position;
        t->timestamp = e.timestamp;
        return true;
      }
      if (t->phase == TouchPhase::Began) return blocked();  // let Began be seen for a frame
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      t->phase = e.kind == InputEventKind::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled;
      t->timestamp = e.timestamp;
      return true;
    }
    case InputEventKind::MouseMove:
    case InputEventKind::MouseButtonDown:
    case InputEventKind::MouseButtonUp: {
      // Moves wait behind a held-back release too, so the pointer doesn't run ahead of the place
      // where the button went up.
      if (_mouseBlocked) return false;
      // A button outside the known three changes no button state but still moves the pointer.
      if (e.kind != InputEventKind::MouseMove && Valid(e.id)) {
        Button& b = _mouse[e.id];
        const bool down = e.kind == InputEventKind::MouseButtonDown;
        if (down == b.held) return true;  // a repeated press or release: dropped
        // A press and its release within one frame: the release waits, so the press is seen held.
        if (!down && b.down) {
          _mouseBlocked = true;
          return false;
        }
        b.held = down;
        (down ? b.down : b.up) = true;
        if (down) b.pressedAt = e.timestamp;
      }
      _mousePosition = e.position;
      return true;
    }
    case InputEventKind::KeyDown:
    case InputEventKind::KeyUp: {
      // One flag serves all keys, so a waiting release of one key also delays later events of the
      // others.
      if (_keysBlocked) return false;
      if (e.id < 0 || e.id >= kKeyCodeCount) return true;
      return Press(_keys[e.id], e.kind == InputEventKind::KeyDown, e.timestamp, _keysBlocked);
    }
    case InputEventKind::PadButtonDown:
    case InputEventKind::PadButtonUp:
    case InputEventKind::PadAxis:
    case InputEventKind::PadAdded:
    case InputEventKind::PadRemoved:
      return ApplyPad(e);
    case InputEventKind::BackKey:
      // A flag rather than a count: several presses in one frame read as one.
      _backKey = true;
      return true;
    case InputEventKind::PauseKey:
      _pauseKey = true;
      return true;
    case InputEventKind::Screen:
      _screenSize = e.position;
      _safeArea = e.safeArea;
      return true;
  }
  return true;
}

}  // namespace engine
