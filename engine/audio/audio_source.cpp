/*
 * Keeps a source's clip and settings and drives one mixer voice with them. Voice() takes that
 * voice on first need and copies the stored settings into it, so setters called before a mixer
 * exists are not lost. Playing state and time are not stored here but asked of the mixer on each
 * query.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"

namespace engine {

AudioSource::~AudioSource() {
  // A source that never awoke (or was removed without OnDestroy) still gives its voice back.
  if (_mixer && _voice >= 0) _mixer->Release(_voice);
}

AudioMixer* AudioSource::Mixer() const {
  if (!_mixer)
    if (AudioSystem* system = AudioSystem::Current()) _mixer = &system->mixer();
  // Kept once found, because a voice id has meaning only in the mixer that gave it.
  return _mixer;
}

AudioMixer::VoiceId AudioSource::Voice() const {
  if (_voice >= 0 || _voiceFailed || !Mixer()) return _voice;
  _voice = _mixer->Acquire();
  if (_voice < 0) {
    // Remembered so that later calls neither search the pool nor log again, even if a voice has
    // become free.
    _voiceFailed = true;
    Log::Warning("AudioSource: all voices are in use; this source stays silent");
    return _voice;
  }
  _mixer->SetClip(_voice, _clip);
  _mixer->SetVolume(_voice, _volume);
  _mixer->SetPitch(_voice, _pitch);
  _mixer->SetLoop(_voice, _loop);
  return _voice;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  _clip = std::move(clip);
  if (Voice() >= 0) _mixer->SetClip(_voice, _clip);
}

void AudioSource::SetVolume(float volume) {
  _volume = std::clamp(volume, 0.0f, 1.0f);
  if (Voice() >= 0) _mixer->SetVolume(_voice, _volume);
}

void AudioSource::SetPitch(float pitch) {
  _pitch = pitch;
  if (Voice() >= 0) _mixer->SetPitch(_voice, _pitch);
}

void AudioSource::SetLoop(bool loop) {
  _loop = loop;
  if (Voice() >= 0) _mixer->SetLoop(_voice, _loop);
}

void AudioSource::Play() {
  if (Voice() >= 0) _mixer->Play(_voice);
}
void AudioSource::Pause() {
  if (Voice() >= 0) _mixer->Pause(_voice);
}
void AudioSource::UnPause() {
  if (Voice() >= 0) _mixer->UnPause(_voice);
}
void AudioSource::Stop() {
  if (Voice() >= 0) _mixer->Stop(_voice);
}

bool AudioSource::isPlaying() const { return Voice() >= 0 && _mixer->Status(_voice).playing; }

double AudioSource::timeAsDouble() const {
  if (!_clip || _clip->sampleRate() <= 0 || Voice() < 0) return 0;
  // Clip frames over the clip's own rate, so pitch does not matter: frame 66150 at 44100 Hz is 1.5
  // seconds.
  return _mixer->Status(_voice).clipFrame / _clip->sampleRate();
}

void AudioSource::SetTime(double seconds) {
  if (!_clip || Voice() < 0) return;
  _mixer->Seek(_voice, seconds * _clip->sampleRate());
}

int AudioSource::timeSamples() const {
  if (Voice() < 0) return 0;
  return static_cast<int>(std::floor(_mixer->Status(_voice).clipFrame));
}

void AudioSource::SetTimeSamples(int frame) {
  if (Voice() >= 0) _mixer->Seek(_voice, frame);
}

void AudioSource::OnEnable() {
  if (playOnAwake && _clip) Play();
}

// Stop rewinds, so a source enabled again does not resume where it was.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  if (_mixer && _voice >= 0) _mixer->Release(_voice);
  // Keeps the destructor from releasing the id a second time, when another source may already hold
  // it.
  _voice = -1;
}

}  // namespace engine
