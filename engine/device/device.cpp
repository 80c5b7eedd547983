/*
 * Answers with the override from Settings when one is set, and otherwise asks the platform. Failed
 * lookups give a fixed text rather than an error.
 */
#include "engine/device/device.h"

#include <sys/utsname.h>

#include <fstream>

#include "engine/core/settings.h"

namespace engine {

namespace {
std::string Trimmed(std::string s) {
  const char* space = " \t\r\n";
  // For blank text find_last_not_of gives npos, and npos + 1 wraps to 0, so everything is erased.
  s.erase(s.find_last_not_of(space) + 1);
  s.erase(0, s.find_first_not_of(space));
  return s;
}

// Desktop Linux has no phone model; the firmware's product name is the nearest thing.
std::string PlatformModel() {
  std::ifstream in("/sys/class/dmi/id/product_name");
  std::string name;
  if (in && std::getline(in, name)) name = Trimmed(name);
  // A missing, unreadable or blank file ends up here.
  return name.empty() ? "Desktop" : name;
}

std::string PlatformOperatingSystem() {
  utsname info{};
  if (uname(&info) != 0) return "Unknown";
  return std::string(info.sysname) + " " + info.release;
}
}  // namespace

std::string Device::model() {
  if (auto set = Settings::String("deviceModel")) return *set;
  return PlatformModel();
}

std::string Device::operatingSystem() {
  if (auto set = Settings::String("deviceOperatingSystem")) return *set;
  return PlatformOperatingSystem();
}

}  // namespace engine
