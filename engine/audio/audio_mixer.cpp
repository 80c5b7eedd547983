/*
 * Runs a fixed pool of voices and sums the playing ones into the output. Control calls edit a
 * voice under the lock; to start or move playback they mark it through Restart, and the next
 * Render or Advance anchors it in BeginBlock to the output frame where that block starts. Heard
 * positions are worked out from this anchor and the heard output frame, not from the render
 * position, which runs ahead. A voice that runs out of samples becomes Ended, and still counts as
 * playing until Settle finds its last frame heard.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

using Guard = std::lock_guard<std::mutex>;

AudioMixer::AudioMixer() : _voices(kMaxVoices) {}

// The caller must hold the lock. Null for -1, an id out of range or a Free voice, so control calls
// with such an id do nothing.
AudioMixer::Voice* AudioMixer::Get(VoiceId id) {
  if (id < 0 || id >= kMaxVoices || _voices[id].state == State::Free) return nullptr;
  return &_voices[id];
}

AudioMixer::VoiceId AudioMixer::Acquire() {
  Guard g(_lock);
  for (VoiceId i = 0; i < kMaxVoices; ++i)
    if (_voices[i].state == State::Free) {
      _voices[i] = Voice{};
      // Stopped is what marks the voice as taken: only Free ones are handed out.
      _voices[i].state = State::Stopped;
      return i;
    }
  return -1;
}

void AudioMixer::Release(VoiceId id) {
  std::shared_ptr<const AudioClip> last;  // freed after the lock is dropped
  std::shared_ptr<AudioStream> lastStream;
  // Must stay below the two pointers: locals are destroyed in reverse order, so the mutex is
  // unlocked before they let go of the clip and stream.
  Guard g(_lock);
  if (Voice* v = Get(id)) {
    last = std::move(v->clip);
    lastStream = std::move(v->stream);
    *v = Voice{};
  }
}

// Leaves the state to the caller. With lapBase back at 0, a line frame of the stream equals the
// clip frame until the first wrap.
void AudioMixer::Restart(Voice& v) {
  v.startPending = true;
  v.lapBase = 0;
  if (v.stream) v.stream->Restart(static_cast<int64_t>(v.position), v.loop);
}

// Example: a 44100 Hz clip at pitch 1 has step 0.91875. Anchored at output frame 48000 with clip
// frame 0, it is at clip frame 44100 when output frame 96000 is heard. The clamp holds the result
// at the anchor until the anchor itself is heard, and never lets it pass what was rendered.
double AudioMixer::HeardClipFrame(const Voice& v) const {
  // No block has anchored this start yet, so the anchor fields still describe an earlier one.
  if (v.startPending) return v.position;
  const double since = std::clamp(_heardFrame - static_cast<double>(v.anchorOut), 0.0,
                                  static_cast<double>(v.renderedSinceAnchor));
  double p = v.anchorClip + since * v.step;
  const double frames = v.clip ? static_cast<double>(v.clip->frames()) : 0.0;
  if (v.loop && frames > 0) return std::fmod(p, frames);
  return std::min(p, frames);
}

// An Ended voice keeps playing for the listener until its last rendered frame has been heard.
void AudioMixer::Settle(Voice& v) {
  // Nothing else turns Ended into Stopped, so callers settle a voice before they test its state.
  if (v.state == State::Ended && _heardFrame >= static_cast<double>(v.endOut)) {
    v.state = State::Stopped;
    v.position = 0;
  }
}

void AudioMixer::SetClip(VoiceId id, std::shared_ptr<const AudioClip> clip) {
  // Opened before the lock is taken: opening reads the stream's headers.
  std::shared_ptr<AudioStream> stream = _listening ? AudioStream::Open(clip) : nullptr;
  Guard g(_lock);
  if (Voice* v = Get(id)) {
    // The old clip and stream die at the end of this call, on this thread, after the lock.
    std::swap(v->clip, clip);
    std::swap(v->stream, stream);
    // Only playback is reset; volume, pitch and loop carry over to the new clip.
    v->state = State::Stopped;
    v->startPending = false;
    v->position = 0;
    v->lapBase = 0;
    if (v->stream) v->stream->Restart(0, v->loop);
  }
}

void AudioMixer::SetListening(bool listening) {
  std::vector<std::shared_ptr<AudioStream>> dropped;  // joined after the lock is dropped
  Guard g(_lock);
  if (listening == _listening) return;
  _listening = listening;
  for (Voice& v : _voices) {
    if (v.state == State::Free || !v.clip || !v.clip->isStreamed()) continue;
    if (!listening) {
      dropped.push_back(std::move(v.stream));
      continue;
    }
    // Decoding resumes where rendering stands; the voice's anchor stays as it is.
    v.stream = AudioStream::Open(v.clip);
    // The new stream counts its line from the current lap, so laps already played must not be
    // added.
    v.lapBase = 0;
    if (v.stream) v.stream->Restart(static_cast<int64_t>(v.position), v.loop);
  }
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
  Guard g(_lock);
  if (Voice* v = Get(id)) v->volume = volume;
}

void AudioMixer::SetPitch(VoiceId id, float pitch) {
  Guard g(_lock);
  Voice* v = Get(id);
  if (!v) return;
  pitch = std::max(0.0f, pitch);
  // Going on with an equal pitch would move the voice back to its heard position and render again
  // what the device still holds.
  if (pitch == v->pitch) return;
  Settle(*v);
  if (v->state == State::Playing || v->state == State::Ended) {
    // A new step needs a new anchor; continue from what is heard now.
    v->position = HeardClipFrame(*v);
    // An Ended voice may have an unheard tail, which has to be rendered again at the new pitch.
    v->state = State::Playing;
    Restart(*v);
  }
  // Takes effect in BeginBlock, the one place that turns pitch into a step.
  v->pitch = pitch;
}

void AudioMixer::SetLoop(VoiceId id, bool loop) {
  Guard g(_lock);
  Voice* v = Get(id);
  if (!v || v->loop == loop) return;
  Settle(*v);
  const bool playing = v->state == State::Playing || v->state == State::Ended;
  // The anchor's arithmetic depends on wrapping; re-anchor at the heard position.
  if (playing) v->position = HeardClipFrame(*v);
  // Must change between the two steps: the heard position needs the old wrapping, while Restart
  // hands the new flag to the stream.
  v->loop = loop;
  if (playing) {
    v->state = State::Playing;
    Restart(*v);
  } else if (v->stream) {
    v->stream->Restart(static_cast<int64_t>(v->position), loop);
  }
}

void AudioMixer::Play(VoiceId id) {
  Guard g(_lock);
  Voice* v = Get(id);
  if (!v || !v->clip) return;
  Settle(*v);
  // Stopped and Paused voices keep their position, so a seek made before Play holds.
  if (v->state == State::Playing || v->state == State::Ended) v->position = 0;
  v->state = State::Playing;
  Restart(*v);
}

void AudioMixer::Pause(VoiceId id) {
  Guard g(_lock);
  Voice* v = Get(id);
  if (!v) return;
  Settle(*v);
  if (v->state != State::Playing && v->state != State::Ended) return;
  // Steps back over what was rendered but not heard: at step 1, with position 10000 and 1024
  // frames unheard, playback later resumes at 8976.
  v->position = HeardClipFrame(*v);
  v->state = State::Paused;
  // Cleared only after the heard position is read, which depends on this flag.
  v->startPending = false;
}

void AudioMixer::UnPause(VoiceId id) {
  Guard g(_lock);
  Voice* v = Get(id);
  if (!v || v->state != State::Paused) return;
  v->state = State::Playing;
  Restart(*v);
}

void AudioMixer::Stop(VoiceId id) {
  Guard g(_lock);
  if (Voice* v = Get(id)) {
    v->state = State::Stopped;
    v->startPending = false;
    v->position = 0;
  }
}

void AudioMixer::Seek(VoiceId id, double clipFrame) {
  Guard g(_lock);
  Voice* v = Get(id);
  if (!v) return;
  const double frames = v->clip ? static_cast<double>(v->clip->frames()) : 0.0;
  v->position = std::clamp(clipFrame, 0.0, frames);
  Settle(*v);
  if (v->state == State::Playing || v->state == State::Ended) {
    v->state = State::Playing;
    Restart(*v);
  } else if (v->stream) {
    v->stream->Restart(static_cast<int64_t>(v->position), v->loop);  // decoded before it plays
  }
}

AudioMixer::VoiceStatus AudioMixer::Status(VoiceId id) {
  Guard g(_lock);
  Voice* v = Get(id);
  if (!v) return {};
  Settle(*v);
  const bool playing = v->state == State::Playing || v->state == State::Ended;
  // When not playing, the anchor is out of date and the stored position is the answer.
  return {playing, playing ? HeardClipFrame(*v) : v->position};
}

bool AudioMixer::WaitForStream(VoiceId id, int64_t frames, double seconds) {
  std::shared_ptr<AudioStream> stream;
  {
    // The lock covers only the copying of the pointer. Waiting under it would block Render, and
    // the copy keeps the stream alive if the voice changes clip meanwhile.
    Guard g(_lock);
    if (Voice* v = Get(id)) stream = v->stream;
  }
  return !stream || stream->WaitDecoded(frames, seconds);
}

void AudioMixer::SetMasterVolume(float volume) {
  Guard g(_lock);
  _masterVolume = std::max(0.0f, volume);
}

AudioMixer::Playback AudioMixer::LatestPlayback() {
  Guard g(_lock);
  return _playback;
}

void AudioMixer::ForgetPlayback() {
  Guard g(_lock);
  _playback = Playback{};
}

void AudioMixer::ReportPlayback(int64_t bufferedFrames, double timestamp) {
  Guard g(_lock);
  _playback.renderedFrames = _rendered;
  // With 4800 frames rendered and 1024 held, 3776 are heard. A held count above the rendered one
  // gives 0, and a negative one counts as 0.
  _playback.heardFrames = std::max<int64_t>(0, _rendered - std::max<int64_t>(0, bufferedFrames));
  _playback.timestamp = timestamp;
  _playback.reported = true;
}

void AudioMixer::Render(float* out, int frames) {
  if (frames <= 0) return;
  std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
  Guard g(_lock);
  // Shared by the whole block, so voices started between two blocks begin on the same output
  // frame.
  const int64_t blockStart = _rendered;
  for (Voice& v : _voices) {
    if (v.state != State::Playing) continue;
    BeginBlock(v, blockStart);
    if (v.clip && v.clip->isStreamed())
      MixStreamed(v, out, frames, blockStart);
    else
      MixVoice(v, out, frames, blockStart);
  }
  // Silence counts too: output frames run on while no voice plays.
  _rendered += frames;
  // Applied to the sum before clamping: two samples of 0.8 at master 0.5 give 0.8, unclipped.
  const float master = _masterVolume;
  for (int i = 0; i < frames * kChannels; ++i) out[i] = std::clamp(out[i] * master, -1.0f, 1.0f);
}

void AudioMixer::Advance(int frames) {
  if (frames <= 0) return;
  Guard g(_lock);
  const int64_t blockStart = _rendered;
  for (Voice& v : _voices) {
    if (v.state != State::Playing) continue;
    BeginBlock(v, blockStart);
    AdvanceVoice(v, frames, blockStart);
  }
  _rendered += frames;
}

void AudioMixer::BeginBlock(Voice& v, int64_t blockStart) {
  if (!v.startPending) return;
  v.startPending = false;
  v.anchorOut = blockStart;
  v.anchorClip = v.position;
  v.renderedSinceAnchor = 0;
  // Clip frames per output frame: 44100 Hz at pitch 2 gives 1.8375. Pitch 0 gives 0, so the voice
  // stays on one frame and does not reach its end.
  v.step = v.clip ? static_cast<double>(v.pitch) * v.clip->sampleRate() / kSampleRate : 0.0;
}

// The same walk as MixVoice, frame by frame so the positions match it exactly, without samples.
void AudioMixer::AdvanceVoice(Voice& v, int frames, int64_t blockStart) {
  const size_t n = v.clip ? v.clip->frames() : 0;
  if (n == 0 || v.clip->channels() <= 0) {
    v.state = State::Ended;
    v.endOut = blockStart;
    return;
  }
  const double length = static_cast<double>(n);
  const double step = v.step;
  double pos = v.position;
  int i = 0;
  for (; i < frames; ++i) {
    if (pos >= length) {
      if (!v.loop) break;
      pos = std::fmod(pos, length);
    }
    pos += step;
  }
  v.position = pos;
  v.renderedSinceAnchor += i;
  // A clip that ends exactly with the block leaves i equal to frames, and becomes Ended at the
  // start of the next block.
  if (i < frames) {
    v.state = State::Ended;
    // One past the last frame played: a block starting at 9600 that runs out after 100 frames
    // gives 9700.
    v.endOut = blockStart + i;
  }
}

// MixVoice for a streamed clip: the frames come from the voice's stream; what it has not decoded
// yet is silence (the voice moves on all the same, as the clock does).
void AudioMixer::MixStreamed(Voice& v, float* out, int frames, int64_t blockStart) {
  const int channels = v.clip->channels();
  const auto n = static_cast<int64_t>(v.clip->frames());
  // Without a stream the voice still moves on, silently, so its position and end stay right.
  if (!v.stream || n == 0 || channels <= 0) {
    AdvanceVoice(v, frames, blockStart);
    return;
  }
  const size_t right = channels > 1 ? 1 : 0;
  const double length = static_cast<double>(n);
  const double step = v.step;
  const float volume = v.volume;
  double pos = v.position;
  int i = 0;
  for (; i < frames; ++i) {
    if (pos >= length) {
      if (!v.loop) break;
      const double wrapped = std::fmod(pos, length);
      // The line runs on across laps while pos wraps. With n 1000, pos 2500.5 wraps to 500.5 and
      // adds two laps, 2000. Rounding absorbs the error of the division.
      v.lapBase += std::llround((pos - wrapped) / length) * n;
      pos = wrapped;
    }
    const auto i0 = static_cast<int64_t>(pos);
    const int64_t line = v.lapBase + i0;
    const float* a = v.stream->Frame(line);
    // In a loop the last frame blends into line + 1, the first frame of the next lap; otherwise it
    // blends with itself.
    const float* b = i0 + 1 < n || v.loop ? v.stream->Frame(line + 1) : a;
    if (a && b) {
      const float f = static_cast<float>(pos - static_cast<double>(i0));
      out[2 * i] += volume * (a[0] + (b[0] - a[0]) * f);
      out[2 * i + 1] += volume * (a[right] + (b[right] - a[right]) * f);
    }
    pos += step;
  }
  v.stream->Consumed(v.lapBase + static_cast<int64_t>(pos));
  v.position = pos;
  v.renderedSinceAnchor += i;
  if (i < frames) {
    v.state = State::Ended;
    v.endOut = blockStart + i;
  }
}

void AudioMixer::MixVoice(Voice& v, float* out, int frames, int64_t blockStart) {
  const AudioClip* clip = v.clip.get();
  const size_t n = clip ? clip->frames() : 0;
  const int channels = clip ? clip->channels() : 0;
  if (n == 0 || channels <= 0) {
    v.state = State::Ended;
    v.endOut = blockStart;
    return;
  }
  const float* s = clip->samples().data();
  const size_t right = channels > 1 ? 1 : 0;
  const double length = static_cast<double>(n);
  const double step = v.step;
  const float volume = v.volume;
  double pos = v.position;
  int i = 0;
  for (; i < frames; ++i) {
    if (pos >= length) {
      if (!v.loop) break;
      // Keeps the overshoot, 1000.4 becoming 0.4 in a clip of 1000 frames, so loops do not drift
      // from the anchor's arithmetic.
      pos = std::fmod(pos, length);
    }
    const size_t i0 = static_cast<size_t>(pos);
    const size_t i1 = i0 + 1 < n ? i0 + 1 : (v.loop ? 0 : i0);
    // At pos 10.25 the output is three quarters of frame 10 and one quarter of frame 11.
    const float f = static_cast<float>(pos - static_cast<double>(i0));
    const float* a = s + i0 * channels;
    const float* b = s + i1 * channels;
    out[2 * i] += volume * (a[0] + (b[0] - a[0]) * f);
    out[2 * i + 1] += volume * (a[right] + (b[right] - a[right]) * f);
    pos += step;
  }
  v.position = pos;
  v.renderedSinceAnchor += i;
  if (i < frames) {
    v.state = State::Ended;
    v.endOut = blockStart + i;
  }
}

}  // namespace engine
