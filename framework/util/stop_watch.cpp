/*
 * Keeps one elapsed total for the whole process and adds a steady-clock interval to it at each
 * stop, so Start after Stop continues the count and Restart clears it.
 */
#include "framework/util/stop_watch.h"

#include <chrono>

namespace game {

namespace {
using Clock = std::chrono::steady_clock;

struct Watch {
  Clock::duration elapsed{};
  Clock::time_point startedAt{};
  bool running = false;
};

Watch& Shared() {
  static Watch watch;
  return watch;
}
}  // namespace

void IStopWatch::Start() {
  Watch& w = Shared();
  if (w.running) return;
  w.startedAt = Clock::now();
  w.running = true;
}

void IStopWatch::Restart() {
  Watch& w = Shared();
  w.elapsed = {};
  w.startedAt = Clock::now();
  w.running = true;
}

double IStopWatch::Stop() {
  Watch& w = Shared();
  if (w.running) {
    // Folded in only while running, so a second Stop returns the same total.
    w.elapsed += Clock::now() - w.startedAt;
    w.running = false;
  }
  // 100-nanosecond ticks, as the measurements elsewhere are counted.
  auto ticks = std::chrono::duration_cast<std::chrono::duration<long long, std::ratio<1, 10000000>>>(w.elapsed).count();
  // 10,000 ticks make a millisecond: 15,000 ticks return 1.5.
  return static_cast<double>(static_cast<float>(ticks) / 10000.0f);
}

}  // namespace game
