#pragma once
// FrameLimiter: paces the frame loop to a target rate without vsync. It sleeps until the frame is
// due: Linux's high-resolution timers wake within tens of microseconds, and spinning the last
// stretch would burn a core that a software renderer or the other processes could use.
#include <chrono>

namespace engine {

class FrameLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  // Waits until the next frame is due at fps frames per second (no wait when fps <= 0).
  void Wait(int fps);

  // The deadline of the frame after the one due at previous. A loop more than a frame late
  // starts afresh from now instead of rushing frames to catch up.
  static Clock::time_point NextDeadline(Clock::time_point previous, Clock::time_point now, Clock::duration period);

 private:
  Clock::time_point _deadline{};
};

}  // namespace engine
