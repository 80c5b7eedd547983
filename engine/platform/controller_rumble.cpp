/*
 * Opens game controllers as SDL announces them and rumbles them when the haptics ask for a
 * vibration. Create starts the subsystem and registers the haptics callback; Install also
 * subscribes to a window's events, which lead to HandleEvent. Both callbacks hold a plain pointer
 * to the object, so the destructor unregisters them before it closes the controllers and quits the
 * subsystem.
 */
#include "engine/platform/controller_rumble.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/device/haptics.h"

namespace engine {

namespace {
// About a phone's default one-shot vibration.
constexpr Uint32 kRumbleMilliseconds = 200;
}  // namespace

std::unique_ptr<ControllerRumble> ControllerRumble::Create() {
  std::unique_ptr<ControllerRumble> r(new ControllerRumble());
  r->_subsystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  // The caller still gets an object, but one that is not registered with the haptics.
  if (!r->_subsystem) {
    Log::Info(std::string("Haptics: no game controller support: ") + SDL_GetError());
    return r;
  }
  ControllerRumble* self = r.get();
  Haptics::SetDevice([self] { self->Rumble(); });
  return r;
}

std::unique_ptr<ControllerRumble> ControllerRumble::Install(Window& window) {
  std::unique_ptr<ControllerRumble> r = Create();
  if (!r->_subsystem) return r;
  r->_window = &window;
  // Controllers present at start arrive as SDL_CONTROLLERDEVICEADDED events too.
  ControllerRumble* self = r.get();
  r->_listener = window.AddListener([self](const SDL_Event& e) { self->HandleEvent(e); });
  return r;
}

ControllerRumble::~ControllerRumble() {
  Haptics::SetDevice(nullptr);
  if (_listener >= 0 && _window) _window->RemoveListener(_listener);
  for (SDL_GameController* c : _controllers) SDL_GameControllerClose(c);
  if (_subsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void ControllerRumble::HandleEvent(const SDL_Event& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    // For an added device, which is a device index; for a removed one it is the instance id, hence
    // the lookup through the joystick below.
    if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) _controllers.push_back(c);
  } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
    std::erase_if(_controllers, [&](SDL_GameController* c) {
      if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != e.cdevice.which) return false;
      SDL_GameControllerClose(c);
      return true;
    });
  }
}

void ControllerRumble::Rumble() {
  int rumbled = 0;
  for (SDL_GameController* c : _controllers)
    if (SDL_GameControllerRumble(c, 0xFFFF, 0xFFFF, kRumbleMilliseconds) == 0) ++rumbled;
  // Also reached when controllers are open but none accepted the rumble.
  if (rumbled == 0) Log::Info("Haptics: vibrate");
}

}  // namespace engine
