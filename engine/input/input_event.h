#pragma once
// InputEvent: one raw event from an input backend, in arrival order. Positions are pixels with the
// origin at the bottom-left corner of the screen (backends with a top-left origin flip y).
#include <glm/vec2.hpp>

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

// The keys the game reads (steering, menu moves and presses); other keys are not reported.
enum class KeyCode { LeftArrow, RightArrow, A, D, UpArrow, DownArrow, Return, Space };
inline constexpr int kKeyCodeCount = 8;

// A game controller's buttons, by position on a standard pad (A bottom, B right).
enum class PadButton { A, B, X, Y, Back, Start, DpadUp, DpadDown, DpadLeft, DpadRight };
inline constexpr int kPadButtonCount = 10;
enum class PadAxis { LeftX, LeftY };  // -1..1, +x right, +y up
inline constexpr int kPadAxisCount = 2;

enum class InputEventKind {
  FingerDown,
  FingerMove,
  FingerUp,
  FingerCancel,
  MouseMove,
  MouseButtonDown,
  MouseButtonUp,
  BackKey,  // Escape, or the Android back key
  PauseKey,  // P or the Pause key (a controller's Start may send it too)
  KeyDown,  // id: the KeyCode
  KeyUp,
  Screen,   // size (in position) and safe area changed
  PadButtonDown,  // id: the PadButton
  PadButtonUp,
  PadAxis,        // id: the PadAxis; position.x: the value
  PadAdded,       // id: the controller's own id
  PadRemoved,
};

struct InputEvent {
  InputEventKind kind = InputEventKind::MouseMove;
  int id = 0;  // finger id, mouse button (0 primary, 1 secondary, 2 middle), KeyCode, PadButton, PadAxis
  glm::vec2 position{0.0f};  // pixels; for Screen, the new size
  Rect safeArea;             // Screen only
  double timestamp = 0;      // seconds on the backend's steady clock
};

}  // namespace engine
