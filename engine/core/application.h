#pragma once
// Application: process-wide launch settings that the game sets and the front end applies (the
// frame limiter reads the target frame rate; the window keeps the screen awake when asked).
namespace engine {

enum class SleepTimeout { SystemSetting, NeverSleep };

struct Application {
  // Frames per second the front end paces itself to; -1 leaves it to the platform.
  static inline int targetFrameRate = -1;
  static inline SleepTimeout sleepTimeout = SleepTimeout::SystemSetting;
};

}  // namespace engine
