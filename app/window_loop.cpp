#include "app/window_loop.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>

#include "engine/audio/audio_system.h"
#include "engine/audio/sdl_audio_device.h"
#include "engine/core/application.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/input/sdl_input_backend.h"
#include "engine/platform/file_drops.h"
#include "engine/platform/sdl_app_events.h"
#include "engine/prefs/preference_store.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/browser_page.h"
#endif
#include "engine/present/world_renderer.h"
#include "engine/render/gles3_render_backend.h"
#include "gameplay/gameplay_controller.h"

namespace app {

namespace {

double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Without a frame rate from the game, pace to 60: there is no vsync to lean on.
int FrameRate() { return engine::Application::targetFrameRate > 0 ? engine::Application::targetFrameRate : 60; }

}  // namespace

double LevelTime() {
  // Found once per run (the singleton's Instance would create a scene controller of its own).
  static engine::Ref<game::GameplayController> run;
  if (!run) run = engine::World::Current()->FindObjectOfType<game::GameplayController>();
  auto* c = run.Get();
  if (!c || (c->GameplayState != game::GameplayState::Playing && c->GameplayState != game::GameplayState::End)) return -1;
  return c->PlayingTime;
}

std::unique_ptr<WindowLoop> WindowLoop::Open(std::optional<glm::ivec2> size) {
  std::string error;
  engine::WindowOptions options;
  if (size) options.width = size->x, options.height = size->y;
  auto window = engine::Window::Open(options, error);
  if (!window) {
    std::fprintf(stderr, "tempotrail: %s (try --headless)\n", error.c_str());
    return nullptr;
  }
  auto* win = window.get();
  auto backend = engine::Gles3RenderBackend::Create([win] { return win->drawableSize(); }, error);
  if (!backend) {
    std::fprintf(stderr, "tempotrail: %s\n", error.c_str());
    return nullptr;
  }
  std::unique_ptr<WindowLoop> loop(new WindowLoop);
  auto* self = loop.get();
  window->AddListener([win, self](const SDL_Event& e) {
    if (self->escapeQuits && e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) win->RequestQuit();
  });
  // A player who leaves the window may not come back: what a run deferred goes to the file now.
  window->AddListener([](const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine::PreferenceStore::Flush();
  });
#ifdef __EMSCRIPTEN__
  // A hidden page runs no frames to see that event in: it is saved from the page's own event.
  engine::web::OnHidden([] { engine::PreferenceStore::Flush(); });
#endif
  loop->_window = std::move(window);
  loop->_rumble = engine::ControllerRumble::Install(*loop->_window);
  loop->_backend = std::move(backend);
  return loop;
}

WindowLoop::~WindowLoop() = default;

void WindowLoop::Attach(engine::World& world, bool sdlInput) {
  _world = &world;
  // Offline, the backend waits in the loop until the frames worth drawing.
  if (!offline) world.Service<engine::WorldRenderer>().SetBackend(std::move(_backend));
  // Without a sound device the audio falls back to the null device, which the real frame deltas
  // keep at real speed (the fixed ones of the offline mode at theirs).
  if (sdlInput)
    world.Service<engine::InputSystem>().UseBackend(std::make_unique<engine::SdlInputBackend>(world.clock(), *_window));
  if (!offline) world.Service<engine::AudioSystem>().UseDevice(std::make_unique<engine::SdlAudioDevice>());
  engine::ForwardAppEvents(*_window, world);
  engine::ForwardFileDrops(*_window, world);
}

void WindowLoop::PushFileDrop(const std::string& path) {
  // As the desktop would: SDL owns the copy until the pump hands it on and frees it.
  SDL_Event e{};
  e.type = SDL_DROPFILE;
  e.drop.file = SDL_strdup(path.c_str());
  e.drop.windowID = SDL_GetWindowID(_window->sdlWindow());
  if (SDL_PushEvent(&e) != 1) SDL_free(e.drop.file);
}

bool WindowLoop::Frame(std::optional<double> dt) {
  if (_shot || (frameLimit && _frames >= *frameLimit)) return false;
  const double start = Seconds();
  _window->PumpEvents();
  if (_window->quitRequested()) return false;
  _window->ApplySleepTimeout();
  auto& renderer = _world->Service<engine::WorldRenderer>();
  if (offline) DrawOnlyNearTheShot(renderer);
  _world->Tick(dt.value_or(offline ? 1.0 / 60.0 : _last < 0 ? 0.0 : start - _last));
  _last = start;
  ++_frames;
  const double clock = screenshotClock ? screenshotClock() : _world->clock().time;
  const bool shoot = !screenshot.empty() && clock >= screenshotAt;
  if (shoot) {
    _shot = true;
    std::string error;
    if (renderer.SaveScreenshot(screenshot, error)) {
      std::printf("screenshot: %s at %.3f s\n", screenshot.c_str(), clock);
    } else {
      std::fprintf(stderr, "tempotrail: screenshot: %s\n", error.c_str());
      _failed = true;
    }
  }
  _window->SwapBuffers();
  const auto& c = renderer.lastCounts();
  auto& audio = _world->Service<engine::AudioSystem>();
  // Assigned only on a change, so the frames allocate nothing.
  if (audio.device().name() != _audioDeviceName) {
    _audioDeviceName = audio.device().name();
    _audioDevice = _audioDeviceName;
    // Which SDL driver it is tells a real output from the dummy one.
    if (const char* driver = SDL_GetCurrentAudioDriver(); driver && _audioDeviceName == "SDL")
      _audioDevice += std::string(" ") + driver;
  }
  const double interval = _previousStart >= 0 && LevelTime() >= 1.0 ? (start - _previousStart) * 1000.0 : -1;
  _previousStart = start;
  _stats.Add({c.drawCalls, c.triangles, (Seconds() - start) * 1000.0, audio.lastClockErrorSeconds() * 1000.0, interval});
  if (shoot) return false;
  if (!offline) _limiter.Wait(FrameRate());
  return true;
}

void WindowLoop::DrawOnlyNearTheShot(engine::WorldRenderer& renderer) {
  // A few frames ahead, so what lives in the renderer (particles) is under way in the picture.
  constexpr double kDrawnAhead = 0.1;
  const double clock = screenshotClock ? screenshotClock() : _world->clock().time;
  const bool draw = !screenshot.empty() && clock >= screenshotAt - kDrawnAhead;
  if (draw && _backend)
    renderer.SetBackend(std::move(_backend));
  else if (!draw && renderer.backend())
    _backend = renderer.ReleaseBackend();
}

}  // namespace app
