#pragma once
// ControllerRumble: gives the haptics its SDL device. Game controllers are opened as they connect
// (and closed as they go); a vibration rumbles every open one, or logs when none is connected.
// Opening them is also what makes SDL send their buttons and sticks to the SDL input backend.
#include <memory>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class Window;

class ControllerRumble {
 public:
  // Starts the controller subsystem and listens to the window's events; the rumble stays the
  // haptics device until this object goes.
  static std::unique_ptr<ControllerRumble> Install(Window& window);
  // The same without a window: the caller hands it the SDL events (headless runs, tests).
  static std::unique_ptr<ControllerRumble> Create();
  ~ControllerRumble();
  size_t openControllers() const { return _controllers.size(); }

  // Opens a controller as it connects and closes it as it goes.
  void HandleEvent(const SDL_Event& e);

 private:
  ControllerRumble() = default;
  void Rumble();

  Window* _window = nullptr;
  int _listener = -1;
  bool _subsystem = false;
  std::vector<_SDL_GameController*> _controllers;
};

}  // namespace engine
