#pragma once
// InputSimulator: an input backend driven by code (tests, the autoplay bot). Events queued during
// a frame are seen at the next frame's input step, exactly as a device's would be.
#include <vector>

#include "engine/core/time.h"
#include "engine/input/input_backend.h"

namespace engine {

class World;

class InputSimulator final : public InputBackend {
 public:
  explicit InputSimulator(const FrameClock& clock) : _clock(clock) {}
  // Makes a new simulator the input backend of world and returns it (owned by the world).
  static InputSimulator& Install(World& world);

  void FingerDown(int finger, glm::vec2 position);
  void DragTo(int finger, glm::vec2 position);
  void FingerUp(int finger);  // where it last was
  void FingerCancel(int finger);
  void MouseMove(glm::vec2 position);
  void MouseDown(int button = 0);  // at the mouse position
  void MouseUp(int button = 0);
  void PressBack();
  void PressPause();
  void KeyDown(KeyCode key);
  void KeyUp(KeyCode key);
  void PadButtonDown(PadButton button);
  void PadButtonUp(PadButton button);
  void PadAxisTo(PadAxis axis, float value);
  void PadAdded(int pad = 0);
  void PadRemoved(int pad = 0);
  void SetScreen(glm::vec2 size, Rect safeArea);
  void SetScreen(glm::vec2 size) { SetScreen(size, Rect{0, 0, size.x, size.y}); }

  // Stamps the next event with t (seconds on the world's real clock) instead of the current
  // frame's time: for callers that know when, within a frame, the event happened.
  InputSimulator& At(double t) {
    _at = t;
    _hasAt = true;
    return *this;
  }

  void Poll(std::vector<InputEvent>& out) override;

 private:
  void Push(InputEventKind kind, int id, glm::vec2 position);
  glm::vec2 FingerPosition(int finger) const;

  const FrameClock& _clock;
  std::vector<InputEvent> _queue;
  std::vector<std::pair<int, glm::vec2>> _fingers;  // last position of each finger down
  glm::vec2 _mouse{0.0f};
  double _at = 0;
  bool _hasAt = false;
};

}  // namespace engine
