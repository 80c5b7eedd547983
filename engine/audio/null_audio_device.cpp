#include "engine/audio/null_audio_device.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.h"

namespace engine {

bool NullAudioDevice::Start(AudioMixer& mixer) {
  _mixer = &mixer;
  _startTime = _clock.realtime;
  _consumed = 0;
  return true;
}

void NullAudioDevice::Pump() {
  if (!_mixer) return;
  // From the total elapsed time, not a sum of per-frame roundings, so nothing drifts.
  const auto due = static_cast<int64_t>(std::llround((_clock.realtime - _startTime) * AudioMixer::kSampleRate));
  while (_consumed < due) {
    const int n = static_cast<int>(std::min<int64_t>(due - _consumed, kBlockFrames));
    _mixer->Advance(n);
    _consumed += n;
  }
  _mixer->ReportPlayback(0, Now());
}

}  // namespace engine
