/*
 * Decodes a streamed clip on a worker thread into a ring of samples that can be read without
 * blocking. The worker starts at frame 0 and moves when Restart asks for another place. Requests
 * are numbered by _generation: Restart raises it, Work seeks and publishes the same number in
 * _readyGeneration, and Frame gives samples only while the two agree. Consumed moves the limit up
 * to which DecodeSome may overwrite the ring, so decoding stops one ring's length past the last
 * consumed frame.
 */
#include "engine/audio/audio_stream.h"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {
// Frames decoded per step of the worker: small enough to notice a restart soon.
constexpr long kChunkFrames = 4096;

int64_t RingFrames(const AudioClip& clip) {
  // Rounds up to a power of two: at 44100 Hz, 176400 frames are wanted and the ring gets 262144.
  int64_t n = 1;
  while (n < static_cast<int64_t>(AudioStream::kAheadSeconds * clip.sampleRate())) n <<= 1;
  return n;
}
}  // namespace

std::unique_ptr<AudioStream> AudioStream::Open(std::shared_ptr<const AudioClip> clip) {
  if (!clip || !clip->isStreamed() || clip->channels() <= 0 || clip->frames() == 0) return nullptr;
  auto decoder = clip->OpenDecoder();
  if (!decoder) return nullptr;
  return std::unique_ptr<AudioStream>(new AudioStream(std::move(clip), std::move(decoder)));
}

AudioStream::AudioStream(std::shared_ptr<const AudioClip> clip, std::unique_ptr<AudioStreamDecoder> decoder)
    : _clip(std::move(clip)), _decoder(std::move(decoder)), _channels(_clip->channels()),
      _length(static_cast<int64_t>(_clip->frames())), _capacity(RingFrames(*_clip)),
      _ring(static_cast<size_t>(_capacity * _channels)) {
  // Work begins with generation 0, so 1 counts as a first request and decoding starts without a
  // Restart.
  _generation.store(1);
  _worker = std::thread([this] { Work(); });
}

AudioStream::~AudioStream() {
  {
    std::lock_guard<std::mutex> g(_wakeLock);
    _stop = true;
  }
  _wake.notify_one();
  _worker.join();
}

void AudioStream::Restart(int64_t frame, bool loop) {
  _requestStart.store(std::clamp<int64_t>(frame, 0, _length));
  _requestLoop.store(loop);
  _consumed.store(std::clamp<int64_t>(frame, 0, _length));
  // Raised last, with release: a worker that sees the new number also sees the start, loop flag
  // and read position stored above.
  _generation.fetch_add(1, std::memory_order_release);
  _wake.notify_one();
}

const float* AudioStream::Frame(int64_t frame) const {
  if (_readyGeneration.load(std::memory_order_acquire) != _generation.load(std::memory_order_relaxed)) return nullptr;
  if (frame < _readyStart.load(std::memory_order_relaxed) || frame >= _produced.load(std::memory_order_acquire))
    return nullptr;
  return _ring.data() + (frame % _capacity) * _channels;
}

bool AudioStream::WaitDecoded(int64_t frames, double seconds) const {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (_readyGeneration.load() == _generation.load() &&
        (_produced.load() - _readyStart.load() >= frames || _ended.load()))
      return true;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return false;
}

void AudioStream::Work() {
  uint64_t generation = 0;
  int64_t line = 0;
  bool loop = false, more = false;
  while (!_stop.load()) {
    const uint64_t wanted = _generation.load(std::memory_order_acquire);
    if (wanted != generation) {
      generation = wanted;
      line = _requestStart.load();
      loop = _requestLoop.load();
      more = _decoder->Seek(std::min(line, _length));
      _ended.store(false);
      // The empty range is stored before the generation is published, so Frame cannot pair the new
      // generation with the old range.
      _produced.store(line, std::memory_order_relaxed);
      _readyStart.store(line, std::memory_order_relaxed);
      _readyGeneration.store(generation, std::memory_order_release);
    }
    const int64_t limit = _consumed.load(std::memory_order_acquire) + _capacity;
    if (more && line < limit) {
      more = DecodeSome(line, limit, loop, generation);
      if (!more) _ended.store(true);
      continue;
    }
    std::unique_lock<std::mutex> g(_wakeLock);
    // Consumed does not notify, so the timeout is what makes the worker look for freed room.
    _wake.wait_for(g, std::chrono::milliseconds(5));
  }
}

bool AudioStream::DecodeSome(int64_t& line, int64_t limit, bool loop, uint64_t generation) {
  const int64_t clipFrame = loop ? line % _length : line;
  if (clipFrame >= _length) return false;
  // Stops at the clip's end, so one read never crosses into the next lap: with length 1000,
  // looping line frame 2300 is clip frame 300 and at most 700 frames are read.
  const long want = static_cast<long>(std::min<int64_t>({kChunkFrames, limit - line, _length - clipFrame}));
  // Into the ring directly when the chunk does not wrap around it, else through a scratch copy.
  thread_local std::vector<float> scratch;
  const int64_t slot = line % _capacity;
  const bool direct = slot + want <= _capacity;
  if (!direct) scratch.resize(static_cast<size_t>(want * _channels));
  float* out = direct ? _ring.data() + slot * _channels : scratch.data();
  long got = _decoder->Read(out, want);
  if (got <= 0) {
    // Damaged or shorter than its header said: the rest of the lap is silence.
    got = want;
    std::fill(out, out + got * _channels, 0.0f);
  }
  if (!direct)
    for (long i = 0; i < got; ++i)
      std::copy_n(out + i * _channels, _channels, _ring.data() + ((line + i) % _capacity) * _channels);
  // line and _produced stay as they were, and true sends Work back to pick up the new request.
  if (_generation.load(std::memory_order_acquire) != generation) return true;  // a restart came meanwhile
  line += got;
  _produced.store(line, std::memory_order_release);
  if (loop && clipFrame + got >= _length) _decoder->Seek(0);
  return loop || clipFrame + got < _length;
}

}  // namespace engine
