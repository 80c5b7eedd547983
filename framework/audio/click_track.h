#pragma once
// ClickTrack: a steady metronome synthesised at run time, for tapping along: short decaying
// tones, the first of every four higher, each starting exactly on its sample.
#include <memory>

#include "engine/audio/audio_clip.h"

namespace game {

struct ClickTrack {
  double bpm = 80;       // an interval of 750 ms: a tap half a beat off is still unambiguous
  int clicks = 20;
  double first = 1.0;    // seconds of silence before the first click
  double tail = 1.0;     // after the last

  double Interval() const { return 60.0 / bpm; }
  double ClickTime(int k) const { return first + Interval() * k; }
  std::shared_ptr<engine::AudioClip> Render(int sampleRate = 48000) const;
};

}  // namespace game
