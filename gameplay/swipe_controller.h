#pragma once
// SwipeController: the run's steering. One finger at a time steers (a new finger takes over); only
// its horizontal movement counts, scaled by the sensitivity setting, and moves a target in
// -0.7 .. 0.7. Once the run may start, the reported position is smoothed toward the target every
// frame and handed to OnPositionChanged. Held steering keys (arrows, A/D) move the target at a
// steady speed; pressing one also gives the run its first target, as a finger going down does.
// A controller steers too: the d-pad as the keys, the left stick by where it points (its throw
// past a dead zone spans the lanes), and A starts a waiting run as Enter does.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/input/input_event.h"
#include "gameplay/multiple_touch_controller.h"
#include "run/gameplay_child.h"

namespace game {

class SwipeController : public GameplayChildBatch {
 public:
  static constexpr float kTargetLimit = 0.7f;
  // Used when no preference store is open (tools, tests).
  static constexpr float kDefaultSensitivity = 2.5f;

  bool UseEventTrigger = true;
  float ScaleSpeed = 1;
  float MoveXSmoothness = 1;
  // Lane units per second while a steering key (or the d-pad) is held.
  float KeySpeed = 1.4f;
  // The share of a controller stick's throw around its centre that does not steer.
  float StickDeadZone = 0.2f;
  bool IsStartUpdate = false;
  std::vector<std::function<void(float)>> OnPositionChanged{[](float) {}};
  // The touch area in screen pixels (origin bottom-left). When empty, the object's own layout
  // rectangle over the screen (or the whole screen without one).
  engine::Rect TouchArea;

  void StartPlay();
  float ScreenToBallPositionX(glm::vec2 screenPosition) const;
  engine::Rect ScreenTouchArea() const;
  // The touch area's pointer handlers.
  void OnPointerDown() { ++_pointerCount; }
  void OnPointerUp() { --_pointerCount; }

  // While suspended (a paused run) it reads no input; suspending lets go of the fingers it follows,
  // as a drag cut off by the pause panel will never report its end here.
  void SetSuspended(bool suspended);
  bool IsSuspended() const { return _suspended; }

  // Moves the target directly (clamped), as a finger's drag would; for tools without fingers.
  void SetTargetPosition(float x);
  bool HasTarget() const { return !std::isnan(_consolePosition); }
  float XPosition() const { return _xPosition; }
  float TargetPosition() const { return _consolePosition; }
  int PointerCount() const { return _pointerCount; }
  float Sensitivity() const { return _sensitivity; }

  // Stepped by the gameplay controller, in the run's frame order.
  void BatchedUpdate() override;
  void BatchedLateUpdate() override;
  DeclaredMethods DeclaredBatchedMethods() const override {
    return DeclareBatched<SwipeController>({.HasLateUpdate = true});
  }

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override;

 private:
  void InstallTouch(MultipleTouchController::Touch& touch);
  void ReadKeys();
  void ReadStick();
  void MoveTarget(float delta);
  bool InTouchArea(glm::vec2 p) const;
  static bool PressedOnInterface(glm::vec2 p);
  // Stands in for the UI event system: pointers that go down on the area count until they go up.
  void TrackPointers();
  static float ReadSensitivity();

  std::unique_ptr<MultipleTouchController> _multipleTouchController;
  MultipleTouchController::Touch* _currentTouch = nullptr;
  float _xPosition = 0;
  float _consolePosition = std::numeric_limits<float>::quiet_NaN();
  glm::vec3 _lastMousePosition{0.0f};
  int _pointerCount = 0;
  float _sensitivity = kDefaultSensitivity;
  float _scale = 1;
  bool _scriptedTarget = false;
  bool _suspended = false;
  bool _stickSteering = false;  // the stick was out of its dead zone last frame
  std::vector<int> _pointersOnArea;  // finger ids (-1 the mouse) that went down on the area
};

}  // namespace game
