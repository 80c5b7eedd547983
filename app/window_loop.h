#pragma once
// WindowLoop: the game's window with the GLES3 renderer, SDL input and sound, run one frame at a
// time: events, the world's tick, the screenshot once its clock reaches its time, the swap, the
// stats, the pacing. Shared by the game and the windowed autoplay.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/controller_rumble.h"
#include "engine/platform/frame_limiter.h"
#include "engine/platform/window.h"
#include "engine/render/render_stats.h"

namespace engine {
class RenderBackend;
class World;
class WorldRenderer;
}  // namespace engine

namespace app {

// The playing run's level clock (its PlayingTime) once the run plays; -1 before.
double LevelTime();

class WindowLoop {
 public:
  // Opens the window and its renderer; null after printing why not.
  // size: the window's pixels (else the window's default, 540x1080).
  static std::unique_ptr<WindowLoop> Open(std::optional<glm::ivec2> size = std::nullopt);
  ~WindowLoop();

  // Offline (set before Attach): fixed 1/60 s frames as fast as the machine goes, on the null sound
  // device, drawing only the last few frames before the screenshot's time: a picture of a moment
  // minutes into a song in a second or two.
  bool offline = false;

  // Gives the renderer, the SDL sound device and (unless something else drives the input, as the
  // autoplay bot does) SDL input to world, which this loop outlives.
  void Attach(engine::World& world, bool sdlInput = true);

  // The screenshot: saved at the first frame whose clock reads at least `at`; then Frame stops.
  std::string screenshot;
  double screenshotAt = 0;
  // What the screenshot waits for; the world's time unless set (a negative value: not yet).
  std::function<double()> screenshotClock;

  // One frame of dt seconds (the time since the last frame when unset); false when the game
  // should stop: quit asked for, the screenshot taken, or the frame limit reached.
  bool Frame(std::optional<double> dt = std::nullopt);

  std::optional<long long> frameLimit;
  // Escape closes the window (a run on its own); the game leaves Escape to its screens.
  bool escapeQuits = true;
  bool shot() const { return _shot; }
  bool failed() const { return _failed; }
  const engine::RenderStats& stats() const { return _stats; }
  // The stats for the console, with the sound device the frames ran on.
  std::string StatsReport() const { return _stats.Report(_audioDevice); }
  engine::Window& window() { return *_window; }
  // Puts a file drop on the window's event queue, the way the desktop reports one (a test hook).
  void PushFileDrop(const std::string& path);

 private:
  WindowLoop() = default;
  void DrawOnlyNearTheShot(engine::WorldRenderer& renderer);

  std::unique_ptr<engine::Window> _window;
  std::unique_ptr<engine::ControllerRumble> _rumble;  // after the window: it goes first
  std::unique_ptr<engine::RenderBackend> _backend;  // until attached
  engine::World* _world = nullptr;
  engine::FrameLimiter _limiter;
  engine::RenderStats _stats;
  std::string _audioDevice = "null";  // for the report
  std::string _audioDeviceName = "null";  // the device's own name
  double _last = -1;
  double _previousStart = -1;
  long long _frames = 0;
  bool _shot = false;
  bool _failed = false;
};

}  // namespace app
