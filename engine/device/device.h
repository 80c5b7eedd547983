#pragma once
// Device: the description strings of the machine the game runs on. The settings "deviceModel"
// and "deviceOperatingSystem" override what the platform reports (tests, bug reproduction).
#include <string>

namespace engine {

class Device {
 public:
  static std::string model();
  static std::string operatingSystem();
};

}  // namespace engine
