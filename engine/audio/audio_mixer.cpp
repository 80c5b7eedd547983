#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

using Guard = std::lock_guard<std::mutex>;

AudioMixer::AudioMixer() : _voices(kMaxVoices) {}

AudioMixer::Voice* AudioMixer::Get(VoiceId id) {
  if (id < 0 || id >= kMaxVoices || _voices[id].state == State::Free) return nullptr;
  return &_voices[id];
}

AudioMixer::VoiceId AudioMixer::Acquire() {
  Guard g(_lock);
  for (VoiceId i = 0; i < kMaxVoices; ++i)
    if (_voices[i].state == State::Free) {
      _voices[i] = Voice{};
      _voices[i].state = State::Stopped;
      return i;
    }
  return -1;
}

void AudioMixer::Release(VoiceId id) {
  std::shared_ptr<const AudioClip> last;  // freed after the lock is dropped
  Guard g(_lock);
  if (Voice* v = Get(id)) {
    last = std::move(v->clip);
    *v = Voice{};
  }
}

double AudioMixer::HeardClipFrame(const Voice& v) const {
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
  if (v.state == State::Ended && _heardFrame >= static_cast<double>(v.endOut)) {
    v.state = State::Stopped;
    v.position = 0;
  }
}

void AudioMixer::SetClip(VoiceId id, std::shared_ptr<const AudioClip> clip) {
  Guard g(_lock);
  if (Voice* v = Get(id)) {
    std::swap(v->clip, clip);  // the old one dies at the end of this call, on this thread
    v->state = State::Stopped;
    v->startPending = false;
    v->position = 0;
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
  if (pitch == v->pitch) return;
  Settle(*v);
  if (v->state == State::Playing || v->state == State::Ended) {
    // A new step needs a new anchor; continue from what is heard now.
    v->position = HeardClipFrame(*v);
    v->state = State::Playing;
    v->startPending = true;
  }
  v->pitch = pitch;
}

void AudioMixer::SetLoop(VoiceId id, bool loop) {
  Guard g(_lock);
  Voice* v = Get(id);
  if (!v || v->loop == loop) return;
  Settle(*v);
  if (v->state == State::Playing || v->state == State::Ended) {
    // The anchor's arithmetic depends on wrapping; re-anchor at the heard position.
    v->position = HeardClipFrame(*v);
    v->state = State::Playing;
    v->startPending = true;
  }
  v->loop = loop;
}

void AudioMixer::Play(VoiceId id) {
  Guard g(_lock);
  Voice* v = Get(id);
  if (!v || !v->clip) return;
  Settle(*v);
  if (v->state == State::Playing || v->state == State::Ended) v->position = 0;
  v->state = State::Playing;
  v->startPending = true;
}

void AudioMixer::Pause(VoiceId id) {
  Guard g(_lock);
  Voice* v = Get(id);
  if (!v) return;
  Settle(*v);
  if (v->state != State::Playing && v->state != State::Ended) return;
  v->position = HeardClipFrame(*v);
  v->state = State::Paused;
  v->startPending = false;
}

void AudioMixer::UnPause(VoiceId id) {
  Guard g(_lock);
  Voice* v = Get(id);
  if (!v || v->state != State::Paused) return;
  v->state = State::Playing;
  v->startPending = true;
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
    v->startPending = true;
  }
}

AudioMixer::VoiceStatus AudioMixer::Status(VoiceId id) {
  Guard g(_lock);
  Voice* v = Get(id);
  if (!v) return {};
  Settle(*v);
  const bool playing = v->state == State::Playing || v->state == State::Ended;
  return {playing, playing ? HeardClipFrame(*v) : v->position};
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
  _playback.heardFrames = std::max<int64_t>(0, _rendered - std::max<int64_t>(0, bufferedFrames));
  _playback.timestamp = timestamp;
  _playback.reported = true;
}

void AudioMixer::Render(float* out, int frames) {
  if (frames <= 0) return;
  std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
  Guard g(_lock);
  const int64_t blockStart = _rendered;
  for (Voice& v : _voices) {
    if (v.state != State::Playing) continue;
    if (v.startPending) {
      v.startPending = false;
      v.anchorOut = blockStart;
      v.anchorClip = v.position;
      v.renderedSinceAnchor = 0;
      v.step = v.clip ? static_cast<double>(v.pitch) * v.clip->sampleRate() / kSampleRate : 0.0;
    }
    MixVoice(v, out, frames, blockStart);
  }
  _rendered += frames;
  const float master = _masterVolume;
  for (int i = 0; i < frames * kChannels; ++i) out[i] = std::clamp(out[i] * master, -1.0f, 1.0f);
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
      pos = std::fmod(pos, length);
    }
    const size_t i0 = static_cast<size_t>(pos);
    const size_t i1 = i0 + 1 < n ? i0 + 1 : (v.loop ? 0 : i0);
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
