#pragma once
// Haptics: the one default vibration. Without a rumble device (the front end adds SDL's) it is a
// log line, so a run still shows where the phone would have buzzed.
#include <functional>

namespace engine {

class Haptics {
 public:
  static void Vibrate();
  static int vibrationCount();
  // The front end's rumble; when set it replaces the log line.
  static void SetDevice(std::function<void()> rumble);
};

}  // namespace engine
