#pragma once
// PhoneLatencyDataSplit: an authoring check placed in a test scene. It builds the latency tables
// from a raw database, then looks up the running device and logs the result and the time taken.
#include <string>

#include "engine/core/component.h"

namespace game {

class PhoneLatencyDataSplit : public engine::Behaviour {
 public:
  std::string text;  // the raw database

 protected:
  void Start() override;

 private:
  void Run();
};

}  // namespace game
