#pragma once
// Input and Screen: this frame's touches, mouse, back key and screen geometry of the current
// world, as filled at the input step. Reads without a world return empty state.
#include <span>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/input/input_event.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};       // pixels, origin bottom-left
  glm::vec2 deltaPosition{0.0f};  // moved since the previous frame
  TouchPhase phase = TouchPhase::Stationary;
  double timestamp = 0;  // of the latest event that changed it, on the backend's clock
};

class Input {
 public:
  // Fingers down (or lifted this frame), in order of arrival.
  static std::span<const Touch> touches();
  static int touchCount() { return static_cast<int>(touches().size()); }
  // index in 0..touchCount()-1; any other index gives an idle touch.
  static const Touch& GetTouch(int index);

  static glm::vec2 mousePosition();
  static bool GetMouseButton(int button);      // held
  static bool GetMouseButtonDown(int button);  // went down this frame
  static bool GetMouseButtonUp(int button);    // went up this frame
  // When the button last went down, on the input clock (Touch::timestamp's): finer than the frame.
  static double GetMouseButtonDownTime(int button);
  // The back key (Escape, Android back) was pressed this frame.
  static bool backKeyDown();
  // The pause key (P, Pause) was pressed this frame.
  static bool pauseKeyDown();

  // Held this frame (a press within one frame counts as held for that frame).
  static bool GetKey(KeyCode key);
  // Went down this frame.
  static bool GetKeyDown(KeyCode key);
  // When the key last went down, on the input clock.
  static double GetKeyDownTime(KeyCode key);
  // "Horizontal": -1 while only left (Left arrow, A or the d-pad's left) is held, +1 while only
  // right (Right arrow, D or the d-pad's right), else 0; "Vertical" likewise with up (+1) and down
  // (Up/Down arrows, the d-pad); any other axis name is 0. Unsmoothed: a steering reader moves its
  // target by axis x its own speed x deltaTime, which gives the steady speed keyboard steering wants.
  static float GetAxisRaw(std::string_view axis);

  // Game controllers, merged into one: each button and axis as the latest event of any left it.
  static bool GetPadButton(PadButton button);
  static bool GetPadButtonDown(PadButton button);
  // The latest position of a stick axis, -1..1, raw (no dead zone).
  static float GetPadAxis(PadAxis axis);
  static int padsConnected();
  // A controller was unplugged this frame.
  static bool padRemoved();
};

class Screen {
 public:
  static int width();
  static int height();
  static Rect safeArea();
};

}  // namespace engine
