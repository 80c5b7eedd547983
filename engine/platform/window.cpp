#include "engine/platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"
#include "engine/render/gl_api.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/browser_page.h"
#endif

namespace engine {

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start the video system: ") + SDL_GetError();
    return nullptr;
  }
  // Without a display SDL falls back to a driver that draws nowhere: a window nobody can see would
  // run for ever. Only a driver asked for by name may be one of those.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const std::string_view name = driver ? driver : "";
  // An empty SDL_VIDEODRIVER counts as not asked: "dummy" is refused when the variable is unset or
  // empty and accepted when it names a driver.
  if ((name == "offscreen" || name == "dummy") && !(asked && *asked)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    error =
        "no display to open a window on (DISPLAY is not set): run it under Xvfb (xvfb-run -a ...) "
        "or set SDL_VIDEODRIVER=offscreen to draw off screen";
    return nullptr;
  }
  // SDL uses these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  // From here an early return destroys w, which deletes what exists and quits the subsystems
  // started above.
  std::unique_ptr<Window> w(new Window());
  w->_fullscreen = options.fullscreen;
  w->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
  if (!w->_window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  w->_context = SDL_GL_CreateContext(w->_window);
  if (!w->_context) {
    error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
    return nullptr;
  }
  // No vsync on the machines we run on; the frame limiter paces frames instead.
  SDL_GL_SetSwapInterval(0);
  // GL functions are loaded after the context, which SDL made current when creating it.
  if (!gl::Load(error)) return nullptr;
  w->ApplySleepTimeout();
  return w;
}

Window::~Window() {
  // The context goes before the window it draws to. Either may be null when Open stopped halfway.
  if (_context) SDL_GL_DeleteContext(_context);
  if (_window) SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int Window::AddListener(Listener listener) {
  _listeners.emplace_back(_nextListenerId, std::move(listener));
  return _nextListenerId++;
}

void Window::RemoveListener(int id) {
  std::erase_if(_listeners, [id](const auto& l) { return l.first == id; });
}

void Window::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    HandleOwnEvent(e);
    for (size_t i = 0; i < _listeners.size(); ++i) _listeners[i].second(e);
    // A dropped file's path is the receiver's to free, once every listener has seen it.
    if (e.type == SDL_DROPFILE) SDL_free(e.drop.file);
  }
#ifdef __EMSCRIPTEN__
  // The page's safe area can move while the canvas keeps its size (a phone turned half round):
  // the listeners hear it as a change of size, which has them read the geometry again.
  if (web::TakeSafeAreaChange()) {
    SDL_Event changed{};
    changed.type = SDL_WINDOWEVENT;
    changed.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    changed.window.windowID = SDL_GetWindowID(_window);
    changed.window.timestamp = SDL_GetTicks();
    const glm::ivec2 s = size();
    changed.window.data1 = s.x;
    changed.window.data2 = s.y;
    for (size_t i = 0; i < _listeners.size(); ++i) _listeners[i].second(changed);
  }
#endif
}

void Window::HandleOwnEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      _quit = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) _quit = true;
      break;
    case SDL_KEYDOWN:
      // Key repeats are ignored, or holding F11 would flip the mode again and again.
      if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) SetFullscreen(!_fullscreen);
      break;
    default:
      break;
  }
}

glm::ivec2 Window::size() const {
  glm::ivec2 s(0);
  SDL_GetWindowSize(_window, &s.x, &s.y);
  return s;
}

glm::ivec2 Window::drawableSize() const {
  glm::ivec2 s(0);
  SDL_GL_GetDrawableSize(_window, &s.x, &s.y);
  return s;
}

glm::ivec4 Window::safeArea() const {
  const glm::ivec2 s = drawableSize();
#ifdef __EMSCRIPTEN__
  return web::SafeArea(s);
#else
  return {0, 0, s.x, s.y};
#endif
}

void Window::SetFullscreen(bool value) {
  // _fullscreen changes only on success, so after a failure F11 still toggles from the mode last
  // known to be in effect.
  if (SDL_SetWindowFullscreen(_window, value ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("Window: cannot change full screen: ") + SDL_GetError());
    return;
  }
  _fullscreen = value;
}

void Window::ApplySleepTimeout() {
  const int wanted = static_cast<int>(Application::sleepTimeout);
  // SDL is called only when the setting differs from the one last applied, so frequent calls cost
  // one comparison.
  if (wanted == _appliedSleep) return;
  _appliedSleep = wanted;
  if (Application::sleepTimeout == SleepTimeout::NeverSleep)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(_window); }

}  // namespace engine
