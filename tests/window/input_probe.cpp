// input_probe: a window whose SDL input backend's view is printed, one line per change, for the
// xdotool drag test. Prints "ready W H" once the window is up, then lines like
//   mouse down 100 500 | mouse held 180 480 | mouse up 300 400 | touch 0 Began 10 20 | back
// (pixels, origin bottom-left), and "done" after the primary button has gone up, or "timeout".
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/sdl_input_backend.h"
#include "engine/platform/window.h"

int main(int argc, char** argv) {
  const double limit = argc > 1 ? std::stod(argv[1]) : 10.0;
  engine::WindowOptions options;
  options.title = "Tempo Trail input probe";
  options.width = 400;
  options.height = 600;
  options.resizable = false;
  std::string error;
  auto window = engine::Window::Open(options, error);
  if (!window) {
    std::fprintf(stderr, "input_probe: %s\n", error.c_str());
    return 1;
  }
  static const char* kPhases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
  using Clock = std::chrono::steady_clock;
  int status = 2;
  {
    engine::World world;
    world.Service<engine::InputSystem>().UseBackend(
        std::make_unique<engine::SdlInputBackend>(world.clock(), *window));
    const auto start = Clock::now();
    auto last = start;
    bool announced = false;
    glm::vec2 lastMouse(-1.0f);
    while (!window->quitRequested()) {
      const auto now = Clock::now();
      if (std::chrono::duration<double>(now - start).count() > limit) break;
      window->PumpEvents();
      world.Tick(std::chrono::duration<double>(now - last).count());
      last = now;
      if (!announced) {
        std::printf("ready %d %d\n", engine::Screen::width(), engine::Screen::height());
        announced = true;
      }
      using engine::Input;
      const glm::vec2 m = Input::mousePosition();
      if (Input::GetMouseButtonDown(0))
        std::printf("mouse down %.0f %.0f\n", m.x, m.y);
      else if (Input::GetMouseButtonUp(0))
        std::printf("mouse up %.0f %.0f\n", m.x, m.y);
      else if (Input::GetMouseButton(0) && m != lastMouse)
        std::printf("mouse held %.0f %.0f\n", m.x, m.y);
      lastMouse = m;
      for (const engine::Touch& t : Input::touches())
        if (t.phase != engine::TouchPhase::Stationary)
          std::printf("touch %d %s %.0f %.0f\n", t.fingerId, kPhases[static_cast<int>(t.phase)], t.position.x,
                      t.position.y);
      if (Input::backKeyDown()) std::printf("back\n");
      std::fflush(stdout);
      if (Input::GetMouseButtonUp(0)) {
        status = 0;
        break;
      }
      window->SwapBuffers();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  std::printf(status == 0 ? "done\n" : "timeout\n");
  return status;
}
