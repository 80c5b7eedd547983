#pragma once
// Steps a TestWorld with the real time that passes, for work that runs in the background (network,
// worker threads) and for time-outs measured in real time.
#include <chrono>
#include <thread>

#include "tests/support/test_world.h"

namespace tt::test {

// Steps until pred holds or maxSeconds of real time pass; returns whether it held.
template <class Pred>
bool StepRealtimeUntil(TestWorld& world, Pred pred, double maxSeconds = 5.0) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto last = start;
  while (!pred()) {
    auto now = Clock::now();
    if (std::chrono::duration<double>(now - start).count() > maxSeconds) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    now = Clock::now();
    world.Step(std::chrono::duration<double>(now - last).count());
    last = now;
  }
  return true;
}

}  // namespace tt::test
