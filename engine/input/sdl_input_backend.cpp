/*
 * Turns SDL events into the engine's InputEvents and holds them in a queue until the input step
 * polls. The window's listener calls HandleEvent, which converts ids and positions and hands the
 * result to Push; Poll then moves the queue out in arrival order. Positions depend on the cached
 * geometry, so PushScreen runs in the constructor and again at each size change. The finger and
 * controller lists remember what is down, so that lost focus or an unplugged controller can be
 * turned into the cancels and releases SDL may not send. Times stay on the steady clock while
 * queued and move to the world's clock in Poll.
 */
#include "engine/input/sdl_input_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "engine/platform/window.h"

namespace engine {

namespace {

// Push and Poll must both read this clock: its arbitrary epoch cancels out only because Poll
// subtracts one reading from the other.
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// -1 marks a button the engine has no number for (the side buttons, say); HandleEvent drops those.
int MouseButton(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// Keys by position, so A/D steer from the same place on any layout.
int Steering(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_LEFT: return static_cast<int>(KeyCode::LeftArrow);
    case SDL_SCANCODE_RIGHT: return static_cast<int>(KeyCode::RightArrow);
    case SDL_SCANCODE_A: return static_cast<int>(KeyCode::A);
    case SDL_SCANCODE_D: return static_cast<int>(KeyCode::D);
    case SDL_SCANCODE_UP: return static_cast<int>(KeyCode::UpArrow);
    case SDL_SCANCODE_DOWN: return static_cast<int>(KeyCode::DownArrow);
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return static_cast<int>(KeyCode::Return);
    case SDL_SCANCODE_SPACE: return static_cast<int>(KeyCode::Space);
    default: return -1;
  }
}

// The result is also the bit number in a controller's held mask, so B (1) is kept as 1u << 1. -1
// means the button is not reported.
int ToPadButton(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A: return static_cast<int>(PadButton::A);
    case SDL_CONTROLLER_BUTTON_B: return static_cast<int>(PadButton::B);
    case SDL_CONTROLLER_BUTTON_X: return static_cast<int>(PadButton::X);
    case SDL_CONTROLLER_BUTTON_Y: return static_cast<int>(PadButton::Y);
    case SDL_CONTROLLER_BUTTON_BACK: return static_cast<int>(PadButton::Back);
    case SDL_CONTROLLER_BUTTON_START: return static_cast<int>(PadButton::Start);
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return static_cast<int>(PadButton::DpadUp);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return static_cast<int>(PadButton::DpadDown);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return static_cast<int>(PadButton::DpadLeft);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return static_cast<int>(PadButton::DpadRight);
    default: return -1;
  }
}

// SDL's axes run -32768..32767 with +y down; ours run -1..1 with +y up, as the screen's does.
float ToAxis(int16_t value, bool flip) {
  // -32768 / 32767 is slightly below -1, so the clamp keeps the range exact, also after the flip.
  const float v = std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
  return flip ? -v : v;
}

}  // namespace

SdlInputBackend::SdlInputBackend(const FrameClock& clock, GeometrySource geometry)
    : _clock(clock), _geometrySource(std::move(geometry)) {
  // SDL can invent touches from the mouse and mouse events from touches. Both are off, so one
  // press does not arrive as two kinds of input; HandleEvent also drops events that carry the
  // synthetic ids.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // Android's back key comes as SDLK_AC_BACK instead of closing the activity.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  _fingers.reserve(10);
  _pending.reserve(64);
  // Fills the cached geometry before a position needs converting, and makes a Screen event the
  // first one polled. The 0 means there is no SDL time, so it is stamped with the present.
  PushScreen(0);
}

// The window is captured by reference and used again in the destructor, so it must outlive this
// backend.
SdlInputBackend::SdlInputBackend(const FrameClock& clock, Window& window)
    : SdlInputBackend(clock, [&window] {
        const glm::ivec4 s = window.safeArea();
        return Geometry{window.size(), window.drawableSize(), Rect{static_cast<float>(s.x), static_cast<float>(s.y), static_cast<float>(s.z),
                                                                 static_cast<float>(s.w)}};
      }) {
  _window = &window;
  _listener = window.AddListener([this](const SDL_Event& e) { HandleEvent(e); });
}

SdlInputBackend::~SdlInputBackend() {
  // The listener holds this object's pointer, so it has to go before the object does. A backend
  // built from a geometry source alone has no window to leave.
  if (_window) _window->RemoveListener(_listener);
}

void SdlInputBackend::Push(InputEventKind kind, int id, glm::vec2 position, uint32_t sdlTicks) {
  // SDL stamps events in milliseconds when it queues them, which can be well before the pump.
  double steady = SteadySeconds();
  if (sdlTicks != 0) {
    const uint32_t now = SDL_GetTicks();
    // Moves the stamp back by the event's age: queued at tick 4988 and handled at 5000, it is
    // 0.012 s before now. The ticks are unsigned, so a stamp later than now would wrap to a huge
    // age; such an event keeps the present time.
    if (now >= sdlTicks) steady -= static_cast<double>(now - sdlTicks) / 1000.0;
  }
  Pending p;
  p.event.kind = kind;
  p.event.id = id;
  p.event.position = position;
  p.steady = steady;
  _pending.push_back(p);
}

void SdlInputBackend::PushScreen(uint32_t sdlTicks) {
  // Refreshed before the event is queued, so positions converted after it use the size that the
  // Screen event announces.
  if (_geometrySource) _geometry = _geometrySource();
  const glm::vec2 size(_geometry.pixels);
  Push(InputEventKind::Screen, 0, size, sdlTicks);
  const Rect& safe = _geometry.safe;
  // Push has just appended the Screen event, so back() is that one. An empty safe area counts as
  // the whole screen.
  _pending.back().event.safeArea = safe.width > 0 && safe.height > 0 ? safe : Rect{0, 0, size.x, size.y};
}

// Mouse positions come in window units, which differ from pixels on high-density displays. With a
// 540x1080 window of 1080x2160 pixels, (100, 200) becomes (200, 1760). The lower bound of 1 avoids
// dividing by zero for a window without a size.
glm::vec2 SdlInputBackend::FromWindow(float x, float y) const {
  const glm::vec2 window(std::max(_geometry.window.x, 1), std::max(_geometry.window.y, 1));
  const glm::vec2 pixels(_geometry.pixels);
  const glm::vec2 scale = pixels / window;
  return {x * scale.x, pixels.y - y * scale.y};
}

// SDL gives touches as 0..1 fractions from the top left: y 0.25 on a 2160 pixel high screen
// becomes 1620.
glm::vec2 SdlInputBackend::FromNormalized(float x, float y) const {
  const glm::vec2 pixels(_geometry.pixels);
  return {x * pixels.x, (1.0f - y) * pixels.y};
}

// The pointer refers into the vector, so it is good only until a finger is added or removed.
SdlInputBackend::Finger* SdlInputBackend::FindFinger(int64_t touch, int64_t finger) {
  for (Finger& f : _fingers)
    if (f.touch == touch && f.finger == finger) return &f;
  return nullptr;
}

// Gives SDL's 64-bit finger the lowest small id not in use: with 0 and 2 down, the next is 1. A
// second press of a finger already down keeps its id and only moves it.
int SdlInputBackend::FingerDown(int64_t touch, int64_t finger, glm::vec2 position) {
  if (Finger* f = FindFinger(touch, finger)) {
    f->position = position;
    return f->id;
  }
  int id = 0;
  while (std::any_of(_fingers.begin(), _fingers.end(), [id](const Finger& f) { return f.id == id; })) ++id;
  _fingers.push_back({touch, finger, id, position});
  return id;
}

// Once the list is empty, later motion or release events of these fingers find no entry and are
// dropped, so nothing follows the cancel.
void SdlInputBackend::CancelFingers(uint32_t sdlTicks) {
  for (const Finger& f : _fingers) Push(InputEventKind::FingerCancel, f.id, f.position, sdlTicks);
  _fingers.clear();
}

void SdlInputBackend::HandleEvent(const SDL_Event& e) {
  const uint32_t ticks = e.common.timestamp;
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      Push(InputEventKind::MouseMove, 0, FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
           ticks);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int button = MouseButton(e.button.button);
      if (e.button.which == SDL_TOUCH_MOUSEID || button < 0) return;
      Push(e.type == SDL_MOUSEBUTTONDOWN ? InputEventKind::MouseButtonDown : InputEventKind::MouseButtonUp, button,
           FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), ticks);
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& t = e.tfinger;
      if (t.touchId == SDL_MOUSE_TOUCHID) return;
      const glm::vec2 p = FromNormalized(t.x, t.y);
      if (e.type == SDL_FINGERDOWN) {
        Push(InputEventKind::FingerDown, FingerDown(t.touchId, t.fingerId, p), p, ticks);
        return;
      }
      Finger* f = FindFinger(t.touchId, t.fingerId);
      if (!f) return;  // went down before we listened, or was cancelled
      // Copied because the erase below leaves f pointing at a removed element.
      const int id = f->id;
      f->position = p;
      if (e.type == SDL_FINGERMOTION) {
        Push(InputEventKind::FingerMove, id, p, ticks);
        return;
      }
      std::erase_if(_fingers, [&](const Finger& x) { return x.id == id; });
      Push(InputEventKind::FingerUp, id, p, ticks);
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      // Matched by key symbol, not by position as in Steering. Only the first press counts;
      // Escape's release goes on to Steering, which has no code for it.
      if (down && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) {
        if (!e.key.repeat) Push(InputEventKind::BackKey, 0, glm::vec2(0.0f), ticks);
        return;
      }
      if (down && (e.key.keysym.sym == SDLK_p || e.key.keysym.sym == SDLK_PAUSE)) {
        if (!e.key.repeat) Push(InputEventKind::PauseKey, 0, glm::vec2(0.0f), ticks);
        return;
      }
      const int key = Steering(e.key.keysym.scancode);
      // The system repeats key-down events while a key is held; without this check each would pass
      // as a new press with a new time.
      if (key < 0 || (down && e.key.repeat)) return;
      Push(down ? InputEventKind::KeyDown : InputEventKind::KeyUp, key, glm::vec2(0.0f), ticks);
      return;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) PushScreen(ticks);
      // Fingers on a window that lost focus will never report their release.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelFingers(ticks);
      return;
    case SDL_APP_WILLENTERBACKGROUND:
      CancelFingers(ticks);
      return;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      HandleController(e);
      return;
    default:
      return;
  }
}

void SdlInputBackend::HandleController(const SDL_Event& e) {
  const uint32_t ticks = e.common.timestamp;
  auto find = [this](int32_t id) {
    return std::find_if(_pads.begin(), _pads.end(), [id](const Pad& p) { return p.id == id; });
  };
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // Added events name the device index; every later event names the instance.
      const int32_t id = SDL_JoystickGetDeviceInstanceID(e.cdevice.which);
      // A negative id is SDL's failure value. A controller already in the list is not announced
      // twice.
      if (id < 0 || find(id) != _pads.end()) return;
      _pads.push_back({id, 0});
      Push(InputEventKind::PadAdded, id, glm::vec2(0.0f), ticks);
      return;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto pad = find(e.cdevice.which);
      if (pad == _pads.end()) return;
      // A button held while the cable went stays held otherwise, and the stick keeps steering.
      for (int b = 0; b < kPadButtonCount; ++b)
        if (pad->held & (1u << b)) Push(InputEventKind::PadButtonUp, b, glm::vec2(0.0f), ticks);
      for (int a = 0; a < kPadAxisCount; ++a) Push(InputEventKind::PadAxis, a, glm::vec2(0.0f), ticks);
      // Sent after the releases and the centred axes, and before the erase, which invalidates pad.
      Push(InputEventKind::PadRemoved, pad->id, glm::vec2(0.0f), ticks);
      _pads.erase(pad);
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto pad = find(e.cbutton.which);
      const int button = ToPadButton(e.cbutton.button);
      // Must come before the mask is touched, since shifting by -1 is undefined.
      if (pad == _pads.end() || button < 0) return;
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      if (down)
        pad->held |= 1u << button;
      else
        pad->held &= ~(1u << button);
      Push(down ? InputEventKind::PadButtonDown : InputEventKind::PadButtonUp, button, glm::vec2(0.0f), ticks);
      return;
    }
    case SDL_CONTROLLERAXISMOTION: {
      if (find(e.caxis.which) == _pads.end()) return;
      // Only the left stick is passed on; other axes, such as the triggers, match neither branch.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        Push(InputEventKind::PadAxis, static_cast<int>(PadAxis::LeftX), {ToAxis(e.caxis.value, false), 0}, ticks);
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        Push(InputEventKind::PadAxis, static_cast<int>(PadAxis::LeftY), {ToAxis(e.caxis.value, true), 0}, ticks);
      return;
    }
    default:
      return;
  }
}

void SdlInputBackend::Poll(std::vector<InputEvent>& out) {
  // From the steady clock to the world's real-time base: both run at the same rate, and the world
  // clock stands at this frame's start, which events can precede but not follow.
  const double offset = _clock.realtime - SteadySeconds();
  for (Pending& p : _pending) {
    // If realtime is 10.000 and the steady clock reads 500.004, an event stamped 499.990 becomes
    // 9.986. The min enforces that no event is later than the frame's start.
    p.event.timestamp = std::min(p.steady + offset, _clock.realtime);
    out.push_back(p.event);
  }
  _pending.clear();
}

}  // namespace engine
