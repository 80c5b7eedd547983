#pragma once
// InputSystem: turns a backend's raw events into the per-frame input state, once per frame at the
// input step.
//
// Each phase is seen for at least one frame: a finger that goes down and up within one frame is
// Began in this frame and Ended in the next; a mouse click within one frame is down in this frame
// and up in the next; so is a key press and a controller button press. The B and Back buttons of a
// controller are the back key too. The events of a finger (or of the mouse) that had to wait, and all its later
// ones, are applied first in the next frame, in order.
#include <array>
#include <memory>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_backend.h"
#include "engine/core/world.h"

namespace engine {

class InputSystem final : public WorldService {
 public:
  static constexpr int kMouseButtons = 3;
  // A portrait phone-like screen until a backend says otherwise (the window's default size).
  static constexpr float kDefaultWidth = 540, kDefaultHeight = 1080;

  explicit InputSystem(World& world);
  static InputSystem* Current();

  void UseBackend(std::unique_ptr<InputBackend> backend);
  InputBackend& backend() { return *_backend; }

  const std::vector<Touch>& touches() const { return _touches; }
  glm::vec2 mousePosition() const { return _mousePosition; }
  bool mouseHeld(int b) const { return Valid(b) && _mouse[b].held; }
  bool mouseDown(int b) const { return Valid(b) && _mouse[b].down; }
  bool mouseUp(int b) const { return Valid(b) && _mouse[b].up; }
  // When the button or key last went down (its event's timestamp), for readers that time taps
  // more finely than a frame.
  double mousePressTime(int b) const { return Valid(b) ? _mouse[b].pressedAt : 0; }
  double keyPressTime(KeyCode k) const { return _keys[static_cast<int>(k)].pressedAt; }
  bool backKeyDown() const { return _backKey; }
  bool pauseKeyDown() const { return _pauseKey; }
  bool keyHeld(KeyCode k) const { return _keys[static_cast<int>(k)].held; }
  bool keyDown(KeyCode k) const { return _keys[static_cast<int>(k)].down; }
  bool padHeld(PadButton b) const { return _padButtons[static_cast<int>(b)].held; }
  bool padDown(PadButton b) const { return _padButtons[static_cast<int>(b)].down; }
  float padAxis(PadAxis a) const { return _padAxes[static_cast<int>(a)]; }
  int padsConnected() const { return static_cast<int>(_pads.size()); }
  // A controller went away this frame.
  bool padRemoved() const { return _padRemoved; }
  glm::vec2 screenSize() const { return _screenSize; }
  Rect safeArea() const { return _safeArea; }

  // Reads the backend and builds this frame's state (the frame loop's input step calls it).
  void Update();

 private:
  struct Button {
    bool held = false, down = false, up = false;
    double pressedAt = 0;
  };
  static bool Valid(int b) { return b >= 0 && b < kMouseButtons; }
  // False when the event must wait for the next frame.
  bool Apply(const InputEvent& e);
  bool ApplyPad(const InputEvent& e);
  // Held/down/up for a key or pad button; false when the release must wait a frame.
  static bool Press(Button& b, bool down, double timestamp, bool& blocked);
  Touch* Find(int fingerId);

  std::unique_ptr<InputBackend> _backend;
  std::vector<Touch> _touches;
  std::vector<InputEvent> _events, _waiting;
  std::vector<int> _blockedFingers;
  bool _mouseBlocked = false;
  bool _keysBlocked = false;
  bool _padBlocked = false;
  std::array<Button, kKeyCodeCount> _keys{};
  std::array<Button, kPadButtonCount> _padButtons{};
  std::array<float, kPadAxisCount> _padAxes{};
  std::vector<int> _pads;  // connected controllers' ids
  bool _padRemoved = false;
  std::array<Button, kMouseButtons> _mouse{};
  glm::vec2 _mousePosition{0.0f};
  bool _backKey = false;
  bool _pauseKey = false;
  glm::vec2 _screenSize{kDefaultWidth, kDefaultHeight};
  Rect _safeArea{0, 0, kDefaultWidth, kDefaultHeight};
};

}  // namespace engine
