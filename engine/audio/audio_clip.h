#pragma once
// AudioClip: a sound as interleaved float samples in [-1, 1], either decoded in full (short
// sounds) or streamed: the encoded bytes are kept and each playing voice decodes them a few
// seconds ahead of what it plays (songs). Plain data; playback lives in the sources and the mixer.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"

namespace engine {

// Sequential decoding of a streamed clip, on one thread at a time.
class AudioStreamDecoder {
 public:
  virtual ~AudioStreamDecoder() = default;
  // Up to maxFrames interleaved frames into out; 0 at the end, -1 when the stream is damaged.
  virtual long Read(float* out, long maxFrames) = 0;
  // The next Read starts at frame. False when it cannot.
  virtual bool Seek(int64_t frame) = 0;
};

class AudioClip final : public Asset {
 public:
  using DecoderFactory = std::function<std::unique_ptr<AudioStreamDecoder>()>;

  // Decoded in full.
  AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
      : Asset(std::move(name)), _sampleRate(sampleRate), _channels(channels),
        _frames(channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0), _samples(std::move(samples)) {}
  // Streamed: `frames` long; openDecoder gives a new decoder at frame 0 (it must stay callable
  // from any thread for the clip's whole life).
  AudioClip(std::string name, int sampleRate, int channels, size_t frames, DecoderFactory openDecoder)
      : Asset(std::move(name)), _sampleRate(sampleRate), _channels(channels), _frames(frames),
        _openDecoder(std::move(openDecoder)) {}

  int sampleRate() const { return _sampleRate; }
  int channels() const { return _channels; }
  size_t frames() const { return _frames; }
  // Seconds.
  float length() const { return _sampleRate > 0 ? static_cast<float>(_frames) / static_cast<float>(_sampleRate) : 0.0f; }

  bool isStreamed() const { return static_cast<bool>(_openDecoder); }
  // frames() x channels() values, frame by frame; empty for a streamed clip.
  const std::vector<float>& samples() const { return _samples; }
  // A decoder at frame 0 for a streamed clip (null when it cannot open, or when not streamed).
  std::unique_ptr<AudioStreamDecoder> OpenDecoder() const { return _openDecoder ? _openDecoder() : nullptr; }

 private:
  int _sampleRate;
  int _channels;
  size_t _frames;
  std::vector<float> _samples;
  DecoderFactory _openDecoder;
};

}  // namespace engine
