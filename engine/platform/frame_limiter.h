#pragma once
// FrameLimiter: paces the frame loop to a target rate without vsync. It sleeps most of the wait
// and spins the last stretch, since a plain sleep overshoots by up to a scheduler tick.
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

  static constexpr std::chrono::microseconds kSpin{1500};

 private:
  Clock::time_point _deadline{};
};

}  // namespace engine
