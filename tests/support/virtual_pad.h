#pragma once
// A game controller made with SDL's virtual joystick, for tests without hardware: it plugs in on
// construction, its buttons and sticks are set by the test, and Pump hands SDL's events to the
// controller opener and to an SDL input backend, as a window's event pump would.
#include <SDL.h>

#include <memory>

#include "engine/input/sdl_input_backend.h"
#include "engine/platform/controller_rumble.h"

namespace tt::test {

class VirtualPad {
 public:
  // backend: where the events go (the world's input backend).
  explicit VirtualPad(engine::SdlInputBackend& backend)
      : _backend(backend), _controllers(engine::ControllerRumble::Create()) {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    desc.userdata = this;
    desc.Rumble = [](void* self, Uint16, Uint16) {
      ++static_cast<VirtualPad*>(self)->rumbles;
      return 0;
    };
    _device = SDL_JoystickAttachVirtualEx(&desc);
    if (_device >= 0) _joystick = SDL_JoystickOpen(_device);
    Pump();
  }
  ~VirtualPad() { Unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool plugged() const { return _joystick != nullptr; }
  size_t openControllers() const { return _controllers->openControllers(); }
  int rumbles = 0;

  void Button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(_joystick, button, down ? 1 : 0);
    Pump();
  }
  // value -1..1 in SDL's directions (+y down).
  void Axis(SDL_GameControllerAxis axis, float value) {
    SDL_JoystickSetVirtualAxis(_joystick, axis, static_cast<Sint16>(value * 32767));
    Pump();
  }
  void Unplug() {
    if (!_joystick) return;
    SDL_JoystickClose(_joystick);
    _joystick = nullptr;
    SDL_JoystickDetachVirtual(_device);
    Pump();
  }
  void Pump() {
    SDL_JoystickUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      _controllers->HandleEvent(e);
      _backend.HandleEvent(e);
    }
  }

 private:
  engine::SdlInputBackend& _backend;
  std::unique_ptr<engine::ControllerRumble> _controllers;
  int _device = -1;
  SDL_Joystick* _joystick = nullptr;
};

}  // namespace tt::test
