#pragma once
// InputBackend: where the input state comes from (SDL events, the simulator, nothing). Polled once
// per frame at the input step.
#include <vector>

#include "engine/input/input_event.h"

namespace engine {

class InputBackend {
 public:
  virtual ~InputBackend() = default;
  // Appends the events that arrived since the last call, oldest first.
  virtual void Poll(std::vector<InputEvent>& out) = 0;
};

// No input at all: headless runs.
class NullInputBackend final : public InputBackend {
 public:
  void Poll(std::vector<InputEvent>&) override {}
};

}  // namespace engine
