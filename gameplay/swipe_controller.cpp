#include "gameplay/swipe_controller.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_layout.h"
#include "songs/game_preferences.h"

namespace game {

namespace {
constexpr int kMouseFinger = -1;
}

float SwipeController::ReadSensitivity() {
  return GamePreferences::Sensitivity ? GamePreferences::Sensitivity->GetValue() : kDefaultSensitivity;
}

void SwipeController::Awake() {
  GameplayChildBatch::Awake();
  _multipleTouchController = std::make_unique<MultipleTouchController>();
  _pointersOnArea.reserve(10);
}

void SwipeController::Start() {
  _scale = ScaleSpeed;
  // Drags during the countdown already move the target, so they need a sensitivity before StartPlay.
  _sensitivity = ReadSensitivity();
  _multipleTouchController->registerNewTouch = [this](MultipleTouchController::Touch& touch) { InstallTouch(touch); };
}

void SwipeController::InstallTouch(MultipleTouchController::Touch& touch) {
  auto lastX = std::make_shared<float>(0.0f);
  MultipleTouchController::Touch* self = &touch;
  touch.onTouchStart = [this, self, lastX](glm::vec2 p) {
    // A new finger takes over; the old one's pending movement is applied first.
    if (_currentTouch && _currentTouch != self && _currentTouch->onTouchEnd)
      _currentTouch->onTouchEnd(_currentTouch->lastPosition);
    _currentTouch = self;
    *lastX = ScreenToBallPositionX(p);
    if (std::isnan(_consolePosition)) _consolePosition = 0;
  };
  touch.onDragging = [this, self, lastX](glm::vec2 p) {
    if (_currentTouch != self) return;
    const float x = ScreenToBallPositionX(p);
    MoveTarget((x - *lastX) * _scale);
    *lastX = x;
  };
  touch.onTouchEnd = [this, self, lastX](glm::vec2 p) {
    if (_currentTouch != self) return;
    _currentTouch = nullptr;
    MoveTarget((ScreenToBallPositionX(p) - *lastX) * _scale);
  };
}

void SwipeController::MoveTarget(float delta) {
  if (std::isnan(_consolePosition)) _consolePosition = 0;
  _consolePosition = std::clamp(_consolePosition + delta, -kTargetLimit, kTargetLimit);
}

float SwipeController::ScreenToBallPositionX(glm::vec2 screenPosition) const {
  const int width = engine::Screen::width();
  if (width <= 0) return 0;
  return _sensitivity * (screenPosition.x / static_cast<float>(width) - 0.5f);
}

void SwipeController::StartPlay() {
  _sensitivity = ReadSensitivity();
  IsStartUpdate = true;
  // Without a finger down the run waits for one.
  if (!_currentTouch && !_scriptedTarget) _consolePosition = std::numeric_limits<float>::quiet_NaN();
}

void SwipeController::SetTargetPosition(float x) {
  _scriptedTarget = true;
  _consolePosition = std::clamp(x, -kTargetLimit, kTargetLimit);
}

engine::Rect SwipeController::ScreenTouchArea() const {
  if (TouchArea.width > 0 && TouchArea.height > 0) return TouchArea;
  const glm::vec2 screen(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
  // The object's own layout rectangle over the whole screen, when it has one.
  if (const auto* rect = dynamic_cast<const engine::RectTransform*>(transform())) {
    const engine::RectPlacement placed = engine::RectLayout::Place(*rect, engine::UiRect{glm::vec2(0), screen});
    const glm::vec2 min = placed.pivotPosition + placed.local.min, max = placed.pivotPosition + placed.local.max;
    if (max.x > min.x && max.y > min.y) return {min.x, min.y, max.x - min.x, max.y - min.y};
  }
  return {0, 0, screen.x, screen.y};
}

bool SwipeController::InTouchArea(glm::vec2 p) const {
  const engine::Rect area = ScreenTouchArea();
  return p.x >= area.x && p.x < area.x + area.width && p.y >= area.y && p.y < area.y + area.height;
}

bool SwipeController::PressedOnInterface(glm::vec2 p) {
  engine::EventSystem* events = engine::EventSystem::Current();
  engine::GameObject* hit = events ? events->Raycast(p) : nullptr;
  using Kind = engine::EventTriggerType;
  return hit && (engine::EventSystem::GetEventHandler(hit, Kind::PointerDown) ||
                 engine::EventSystem::GetEventHandler(hit, Kind::PointerClick));
}

void SwipeController::TrackPointers() {
  auto down = [this](int id, glm::vec2 p) {
    // A press that a button takes (the back button, an ad's close button) is not a steer.
    if (!InTouchArea(p) || PressedOnInterface(p)) return;
    _pointersOnArea.push_back(id);
    OnPointerDown();
  };
  auto up = [this](int id) {
    auto it = std::find(_pointersOnArea.begin(), _pointersOnArea.end(), id);
    if (it == _pointersOnArea.end()) return;
    _pointersOnArea.erase(it);
    OnPointerUp();
  };
  for (const engine::Touch& t : engine::Input::touches()) {
    if (t.phase == engine::TouchPhase::Began) down(t.fingerId, t.position);
    if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) up(t.fingerId);
  }
  if (engine::Input::GetMouseButtonDown(0)) down(kMouseFinger, engine::Input::mousePosition());
  if (engine::Input::GetMouseButtonUp(0)) up(kMouseFinger);
}

void SwipeController::ReadKeys() {
  using engine::Input, engine::KeyCode, engine::PadButton;
  const bool held = Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::RightArrow) ||
                    Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::D) ||
                    Input::GetPadButton(PadButton::DpadLeft) || Input::GetPadButton(PadButton::DpadRight);
  // Any steering key gives a target (so a press starts the run); the axis says where it goes.
  if (held) MoveTarget(Input::GetAxisRaw("Horizontal") * KeySpeed * engine::Time::deltaTime());
  // Enter or the controller's A starts a waiting run where the character stands.
  if (!HasTarget() && (Input::GetKeyDown(KeyCode::Return) || Input::GetPadButtonDown(PadButton::A))) MoveTarget(0);
}

void SwipeController::ReadStick() {
  const float raw = engine::Input::GetPadAxis(engine::PadAxis::LeftX);
  const float magnitude = std::abs(raw);
  const bool active = magnitude > StickDeadZone;
  // A stick at rest leaves the target to the other inputs, once it has brought it back.
  if (!active && !_stickSteering) return;
  _stickSteering = active;
  // Past the dead zone the stick's throw spans the lanes, as a finger's place on the screen would.
  const float throwShare = active ? (magnitude - StickDeadZone) / (1 - StickDeadZone) : 0.0f;
  _consolePosition = std::copysign(std::min(throwShare, 1.0f), raw) * kTargetLimit;
}

void SwipeController::SetSuspended(bool suspended) {
  if (suspended && !_suspended) {
    if (_multipleTouchController) _multipleTouchController->ReleaseAllTouch();
    _currentTouch = nullptr;
    _pointersOnArea.clear();
    _pointerCount = 0;
  }
  _suspended = suspended;
}

void SwipeController::BatchedLateUpdate() {
  if (_suspended) return;
  if (UseEventTrigger) TrackPointers();
  ReadKeys();
  ReadStick();
  const auto touches = engine::Input::touches();
  if (!touches.empty()) {
    for (const engine::Touch& t : touches) {
      // A new finger outside the touch area is ignored; moves and ends always pass.
      if (UseEventTrigger && t.phase == engine::TouchPhase::Began && _pointerCount <= 0) continue;
      _multipleTouchController->TouchUpdate(t);
    }
    return;
  }
  const glm::vec2 mouse = engine::Input::mousePosition();
  bool wentUp = false;
  if (engine::Input::GetMouseButtonUp(0)) {
    _multipleTouchController->TouchEnd(kMouseFinger, mouse);
    wentUp = true;
  }
  if (engine::Input::GetMouseButtonDown(0) && (!UseEventTrigger || _pointerCount > 0)) {
    _multipleTouchController->RegisterNewTouch(kMouseFinger, mouse);
    _lastMousePosition = glm::vec3(mouse, 0.0f);
  } else if (!wentUp && engine::Input::GetMouseButton(0) &&
             (std::abs(mouse.x - _lastMousePosition.x) > 0.001f || std::abs(mouse.y - _lastMousePosition.y) > 0.001f)) {
    _multipleTouchController->Dragging(kMouseFinger, mouse);
  }
}

void SwipeController::BatchedUpdate() {
  if (std::isnan(_consolePosition) || !IsStartUpdate) return;
  // One critically damped spring step whose velocity starts at rest every frame.
  const float dt = engine::Time::deltaTime();
  const float smoothTime = std::max(0.0001f, MoveXSmoothness * dt);
  const float x = 2.0f / smoothTime * dt;
  const float target = _consolePosition;
  _xPosition = target + (_xPosition - target) * (1 + x) / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  // A callback may replace the list (the player does at the start of play), so each one is called
  // from a copy; they capture little and copy without allocating.
  for (size_t i = 0; i < OnPositionChanged.size(); ++i) {
    const std::function<void(float)> cb = OnPositionChanged[i];
    if (cb) cb(_xPosition);
  }
}

void SwipeController::OnDisable() {
  if (_multipleTouchController) _multipleTouchController->ReleaseAllTouch();
}

}  // namespace game
