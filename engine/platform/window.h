#pragma once
// Window: the SDL2 window with its OpenGL ES 3.0 context, and the one SDL event pump of the
// process. The window handles quit, resize and F11 (full screen) itself and hands every event to
// its listeners, which is where an SDL input backend plugs in.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/application.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowOptions {
  std::string title = "Tempo Trail";
  int width = 540;  // portrait by default
  int height = 1080;
  bool fullscreen = false;
  bool resizable = true;
  bool hidden = false;
};

class Window {
 public:
  // Opens the window and makes its GL context current; null with a reason when it cannot.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  using Listener = std::function<void(const SDL_Event&)>;
  // Returns an id for RemoveListener.
  int AddListener(Listener listener);
  void RemoveListener(int id);

  // Drains the SDL event queue; call once per frame, before the world's tick.
  void PumpEvents();
  bool quitRequested() const { return _quit; }
  void RequestQuit() { _quit = true; }

  // Size in window coordinates and in drawable pixels (they differ on high-DPI screens).
  glm::ivec2 size() const;
  glm::ivec2 drawableSize() const;
  // The part of the drawable clear of the screen's cut-outs and rounded corners, in drawable pixels
  // from the bottom left: x, y, width, height. A desktop window is safe all over; a page asks the
  // browser for the safe-area insets.
  glm::ivec4 safeArea() const;
  bool fullscreen() const { return _fullscreen; }
  void SetFullscreen(bool value);

  // Applies Application::sleepTimeout when it changed since the last call.
  void ApplySleepTimeout();
  void SwapBuffers();
  SDL_Window* sdlWindow() const { return _window; }

 private:
  Window() = default;
  void HandleOwnEvent(const SDL_Event& e);

  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  bool _quit = false;
  bool _fullscreen = false;
  int _appliedSleep = -1;
  int _nextListenerId = 1;
  std::vector<std::pair<int, Listener>> _listeners;
};

}  // namespace engine
