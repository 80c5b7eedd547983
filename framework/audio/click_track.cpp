#include "framework/audio/click_track.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace game {

std::shared_ptr<engine::AudioClip> ClickTrack::Render(int sampleRate) const {
  const double length = ClickTime(clicks - 1) + tail;
  std::vector<float> samples(static_cast<size_t>(length * sampleRate), 0.0f);
  // 40 ms of tone falling by e every 8 ms: a tick with a clear attack, gone before the next.
  const int toneFrames = sampleRate * 40 / 1000;
  for (int k = 0; k < clicks; ++k) {
    const double pitch = k % 4 == 0 ? 1760.0 : 1320.0;
    const size_t start = static_cast<size_t>(std::llround(ClickTime(k) * sampleRate));
    for (int i = 0; i < toneFrames && start + static_cast<size_t>(i) < samples.size(); ++i) {
      const double t = static_cast<double>(i) / sampleRate;
      samples[start + static_cast<size_t>(i)] =
          static_cast<float>(0.6 * std::exp(-t / 0.008) * std::sin(2 * std::numbers::pi * pitch * t));
    }
  }
  return std::make_shared<engine::AudioClip>("click track", sampleRate, 1, std::move(samples));
}

}  // namespace game
