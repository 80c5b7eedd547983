/*
 * Runs a mono send through a bank of feedback delays and all-pass stages and mixes the resulting
 * room tail into stereo. The constructor sizes the delay lines for the sample rate, and Process
 * reads and writes them as rings. Their contents and positions persist between calls, so a tail
 * continues into the next block.
 */
#include "tools/songsynth/dsp.h"

namespace songsynth {

// A room size of 0 gives a feedback of 0.70 and 1 gives 0.98; it must stay below 1 or the tail
// would not die away.
Reverb::Reverb(double sampleRate, double roomSize, double damping)
    : _feedback(static_cast<float>(0.7 + 0.28 * roomSize)), _damp(static_cast<float>(damping)) {
  // Delay lengths tuned at 44.1 kHz; mutually prime so the echoes do not pile up.
  static const int kCombs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  static const int kAllpasses[4] = {556, 441, 341, 225};
  const int spread = 23;
  double scale = sampleRate / 44100.0;
  for (int side = 0; side < 2; ++side) {
    // At 44.1 kHz the first comb is 1116 samples on the left and 1139 on the right.
    for (int len : kCombs) _combs[side].push_back({std::vector<float>(static_cast<size_t>((len + side * spread) * scale)), 0, 0});
    for (int len : kAllpasses)
      _allpasses[side].push_back({std::vector<float>(static_cast<size_t>((len + side * spread) * scale)), 0});
  }
}

void Reverb::Process(const std::vector<float>& send, std::vector<float>& left, std::vector<float>& right, float wet) {
  std::vector<float>* outs[2] = {&left, &right};
  for (int side = 0; side < 2; ++side) {
    auto& combs = _combs[side];
    auto& allpasses = _allpasses[side];
    std::vector<float>& out = *outs[side];
    for (size_t i = 0; i < send.size(); ++i) {
      float in = send[i] * 0.015f;
      float acc = 0;
      for (auto& c : combs) {
        float y = c.buf[c.pos];
        // Adding and removing a tiny constant flushes decaying tails before they turn denormal.
        c.store = (y * (1 - _damp) + c.store * _damp) + 1e-18f - 1e-18f;
        c.buf[c.pos] = in + c.store * _feedback;
        if (++c.pos == c.buf.size()) c.pos = 0;
        acc += y;
      }
      for (auto& a : allpasses) {
        float b = a.buf[a.pos];
        a.buf[a.pos] = acc + b * 0.5f;
        acc = b - acc;
        if (++a.pos == a.buf.size()) a.pos = 0;
      }
      // Adds to the dry signal already there, so both outputs need at least as many samples as the
      // send.
      out[i] += acc * wet;
    }
  }
}

}  // namespace songsynth
