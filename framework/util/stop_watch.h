#pragma once
// IStopWatch: one shared high-resolution stopwatch for quick measurements in logs.

namespace game {

class IStopWatch {
 public:
  // Starts the stopwatch, or lets it run on if it already runs.
  static void Start();
  // Back to zero, running.
  static void Restart();
  // Stops it; the elapsed time in milliseconds (single-precision, as the measurements were kept).
  static double Stop();
};

}  // namespace game
