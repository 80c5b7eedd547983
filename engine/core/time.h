#pragma once
// Time: the frame clock of the current world, read the way game code expects it.
namespace engine {

struct FrameClock {
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;  // one slow frame never jumps further

  double time = 0;          // scaled
  double unscaledTime = 0;
  double realtime = 0;      // since start-up, in the real (or simulated real) seconds passed to Tick
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  int frameCount = 0;
  double fixedTime = 0;
  double fixedAccumulator = 0;
  bool inFixedStep = false;

  void BeginFrame(double realDelta);
};

class Time {
 public:
  // Inside FixedUpdate this is the fixed step, as in every component engine.
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static double realtimeAsDouble();
  static float timeScale();
  static void SetTimeScale(float scale);
  static int frameCount();
  static float fixedDeltaTime() { return FrameClock::kFixedDeltaTime; }
};

}  // namespace engine
