#pragma once
// AudioClip: decoded PCM, interleaved float samples in [-1, 1]. Plain data; playback lives in the
// audio sources and the mixer.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/asset.h"

namespace engine {

class AudioClip final : public Asset {
 public:
  AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
      : Asset(std::move(name)), _sampleRate(sampleRate), _channels(channels), _samples(std::move(samples)) {}

  int sampleRate() const { return _sampleRate; }
  int channels() const { return _channels; }
  size_t frames() const { return _channels > 0 ? _samples.size() / static_cast<size_t>(_channels) : 0; }
  // frames() x channels() values, frame by frame.
  const std::vector<float>& samples() const { return _samples; }
  // Seconds.
  float length() const { return _sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(_sampleRate) : 0.0f; }

 private:
  int _sampleRate;
  int _channels;
  std::vector<float> _samples;
};

}  // namespace engine
