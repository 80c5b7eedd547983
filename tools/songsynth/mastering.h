#pragma once
// Mastering: brings a raw mix to a steady loudness and keeps every sample below the peak
// target with a look-ahead limiter, so the songs sound even and never clip.
#include "tools/songsynth/renderer.h"

namespace songsynth {

struct MasteringParams {
  float peak = 0.8f;            // about -2 dBFS: room for the encoder's overshoot
  float loudestRmsDb = -14.0f;  // the loudest four seconds are brought to this level...
  float maxReductionDb = 6.0f;  // ...unless that would make the limiter work harder than this
};

void Master(StereoPcm& pcm, const MasteringParams& params = {});

}  // namespace songsynth
