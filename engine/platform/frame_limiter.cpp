#include "engine/platform/frame_limiter.h"

#include <thread>
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/browser_page.h"
#endif

namespace engine {

FrameLimiter::Clock::time_point FrameLimiter::NextDeadline(Clock::time_point previous, Clock::time_point now,
                                                           Clock::duration period) {
  const Clock::time_point next = previous + period;
  if (previous == Clock::time_point{} || now > next + period) return now + period;
  return next;
}

void FrameLimiter::Wait(int fps) {
#ifdef __EMSCRIPTEN__
  // The browser paces the page: its animation frame is the display's own rate, and waiting for
  // it is what gives the page its input, sound and drawing.
  (void)fps;
  web::WaitForAnimationFrame();
  return;
#endif
  const Clock::time_point now = Clock::now();
  if (fps <= 0) {
    _deadline = now;
    return;
  }
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  _deadline = NextDeadline(_deadline, now, period);
  std::this_thread::sleep_until(_deadline);
}

}  // namespace engine
