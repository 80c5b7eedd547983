#pragma once
// ControllerRumble: gives the haptics its SDL device. Game controllers are opened as they connect
// (and closed as they go); a vibration rumbles every open one, or logs when none is connected.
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
  ~ControllerRumble();
  size_t openControllers() const { return _controllers.size(); }

 private:
  ControllerRumble() = default;
  void OnEvent(const SDL_Event& e);
  void Rumble();

  Window* _window = nullptr;
  int _listener = -1;
  bool _subsystem = false;
  std::vector<_SDL_GameController*> _controllers;
};

}  // namespace engine
