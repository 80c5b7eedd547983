/*
 * Polls the cue particle systems every frame and, when one goes from stopped to playing, restarts
 * the timer behind a brief widening of the lens.
 */
#include "content/looks/drop_kick.h"

#include <cmath>

#include "content/looks/motion.h"
#include "engine/core/time.h"

namespace game::content {

float DropKick::KickAt(float t) const {
  if (t < 0 || t >= Seconds) return 0;
  // Up fast, back slowly.
  const float k = t / Seconds;
  // With the defaults the peak is about 3.8 degrees, not 5, reached at k = 1/8 (0.056 s).
  return Degrees * std::min(1.0f, k * 8) * (1 - k) * (1 - k);
}

void DropKick::Start() {
  if (Lens) _baseFieldOfView = Lens->fieldOfView;
  _playing.assign(Cues.size(), false);
}

void DropKick::LateUpdate() {
  if (!Lens) return;
  for (size_t i = 0; i < Cues.size(); ++i) {
    const bool playing = Cues[i] && Cues[i]->isPlaying();
    if (playing && !_playing[i]) _since = 0;
    _playing[i] = playing;
  }
  _since += engine::Time::deltaTime();
  Lens->fieldOfView = _baseFieldOfView + (ReducedMotion() ? 0.0f : KickAt(_since));
}

}  // namespace game::content
