#pragma once
// Renderer: plays a composition through the synthesizer voices into a stereo mix (drums, bass,
// pads with sidechain pumping in drops, lead with a ping-pong echo, a shared room reverb).
#include <cstddef>
#include <vector>

#include "tools/songsynth/composition.h"

namespace songsynth {

struct StereoPcm {
  int sampleRate = 44100;
  std::vector<float> left, right;
  size_t Frames() const { return left.size(); }
  double Seconds() const { return static_cast<double>(left.size()) / sampleRate; }
  float Peak() const;
};

constexpr int kSampleRate = 44100;

// The raw mix over [0, composition.length], not yet normalised or faded.
StereoPcm Render(const Composition& composition, int sampleRate = kSampleRate);

}  // namespace songsynth
