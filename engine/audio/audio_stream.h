#pragma once
// AudioStream: one voice's decoding of a streamed clip. A worker thread decodes a few seconds
// ahead of the voice's read position into a ring; the mixer reads frames from the ring while it
// renders and never waits for the worker (a frame not decoded yet is heard as silence).
//
// Frames are numbered on an unwrapped line: from a restart at clip frame f, frame f + k is the
// k-th frame played, so a looping clip goes on past its end (clip frame = line frame mod length).
//
// Threads: Restart is called with the mixer's lock held (main thread or render thread), Frame and
// Consumed by the render thread under the same lock; the worker shares only atomics with them.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class AudioStream {
 public:
  // Decoded ahead of the read position: enough to ride out a stall of the worker.
  static constexpr double kAheadSeconds = 4.0;

  // Null when the clip is not streamed or its decoder does not open.
  static std::unique_ptr<AudioStream> Open(std::shared_ptr<const AudioClip> clip);
  ~AudioStream();
  AudioStream(const AudioStream&) = delete;
  AudioStream& operator=(const AudioStream&) = delete;

  // Reading starts again at clip frame `frame` (line frame `frame`), looping or not.
  void Restart(int64_t frame, bool loop);
  // The samples of line frame `frame` (channels() floats), or null when not decoded (yet).
  const float* Frame(int64_t frame) const;
  // Line frames below `frame` will not be read again (until the next Restart).
  void Consumed(int64_t frame) { _consumed.store(frame, std::memory_order_release); }

  // For tests: waits (up to `seconds` of real time) until `frames` frames after the restart point
  // are decoded or the clip ends there.
  bool WaitDecoded(int64_t frames, double seconds) const;

 private:
  AudioStream(std::shared_ptr<const AudioClip> clip, std::unique_ptr<AudioStreamDecoder> decoder);
  void Work();
  // Decodes up to `limit` (a line frame); false when there is nothing more to decode.
  bool DecodeSome(int64_t& line, int64_t limit, bool loop, uint64_t generation);

  std::shared_ptr<const AudioClip> _clip;
  std::unique_ptr<AudioStreamDecoder> _decoder;  // the worker's
  const int _channels;
  const int64_t _length;
  const int64_t _capacity;  // frames in the ring
  std::vector<float> _ring;

  // Requests, from Restart.
  std::atomic<uint64_t> _generation{0};
  std::atomic<int64_t> _requestStart{0};
  std::atomic<bool> _requestLoop{false};
  std::atomic<int64_t> _consumed{0};
  // What the worker has decoded for a generation: line frames [_readyStart, _produced).
  std::atomic<uint64_t> _readyGeneration{~uint64_t{0}};
  std::atomic<int64_t> _readyStart{0};
  std::atomic<int64_t> _produced{0};
  std::atomic<bool> _ended{false};  // the worker reached the end of a clip that does not loop

  std::atomic<bool> _stop{false};
  mutable std::mutex _wakeLock;
  std::condition_variable _wake;
  std::thread _worker;
};

}  // namespace engine
