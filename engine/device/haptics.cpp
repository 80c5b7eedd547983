/*
 * Counts each vibration request and passes it to the installed callback, or logs it when there is
 * none.
 */
#include "engine/device/haptics.h"

#include <utility>

#include "engine/core/log.h"

namespace engine {

namespace {
std::function<void()>& Device() {
  static std::function<void()> device;
  return device;
}
int g_count = 0;
}  // namespace

void Haptics::Vibrate() {
  ++g_count;
  if (Device())
    Device()();
  else
    Log::Info("Haptics: vibrate");
}

int Haptics::vibrationCount() { return g_count; }

// An empty function brings the log line back.
void Haptics::SetDevice(std::function<void()> rumble) { Device() = std::move(rumble); }

}  // namespace engine
