/*
 * Advances the frame clock and exposes the current world's clock through static getters. Without a
 * current world the getters return 0, or 1 for the time scale, and SetTimeScale does nothing.
 */
#include "engine/core/time.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {

void FrameClock::BeginFrame(double realDelta) {
  // A negative delta counts as zero, but the frame number still advances.
  realDelta = std::max(0.0, realDelta);
  unscaledDeltaTime = static_cast<float>(realDelta);
  realtime += realDelta;
  unscaledTime += realDelta;
  // The cap comes before the scale and affects game time only; realtime and unscaledTime take the
  // full delta of a long frame.
  deltaTime = std::min(unscaledDeltaTime, kMaximumDeltaTime) * timeScale;
  time += deltaTime;
  ++frameCount;
}

static const FrameClock* Clock() {
  World* w = World::Current();
  return w ? &w->clock() : nullptr;
}

float Time::deltaTime() {
  const FrameClock* c = Clock();
  if (!c) return 0;
  // Code run in a fixed step sees the constant step length, whatever the frame took.
  return c->inFixedStep ? FrameClock::kFixedDeltaTime : c->deltaTime;
}
float Time::unscaledDeltaTime() { return Clock() ? Clock()->unscaledDeltaTime : 0; }
float Time::time() { return Clock() ? static_cast<float>(Clock()->time) : 0; }
double Time::timeAsDouble() { return Clock() ? Clock()->time : 0; }
float Time::unscaledTime() { return Clock() ? static_cast<float>(Clock()->unscaledTime) : 0; }
float Time::realtimeSinceStartup() { return Clock() ? static_cast<float>(Clock()->realtime) : 0; }
double Time::realtimeAsDouble() { return Clock() ? Clock()->realtime : 0; }
float Time::timeScale() { return Clock() ? Clock()->timeScale : 1; }
void Time::SetTimeScale(float scale) {
  if (World* w = World::Current()) w->clock().timeScale = std::max(0.0f, scale);
}
int Time::frameCount() { return Clock() ? Clock()->frameCount : 0; }

}  // namespace engine
