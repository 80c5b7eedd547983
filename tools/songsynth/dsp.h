#pragma once
// Small building blocks of the synthesizer: a state-variable filter, band-limited saw and pulse
// oscillators, a constant-power pan and a stereo room reverb.
#include <cmath>
#include <cstddef>
#include <vector>

namespace songsynth {

constexpr double kPi = 3.14159265358979323846;

// Topology-preserving state-variable filter (Zavalishin): stable under fast cutoff sweeps.
class Svf {
 public:
  void Set(double cutoff, double q, double sampleRate) {
    cutoff = std::fmin(cutoff, sampleRate * 0.45);
    _g = std::tan(kPi * cutoff / sampleRate);
    _k = 1.0 / q;
    _a1 = 1.0 / (1.0 + _g * (_g + _k));
  }
  // Returns the low-pass output; band- and high-pass are left in bp() and hp().
  double Process(double x) {
    double v3 = x - _ic2;
    double v1 = _a1 * _ic1 + _g * _a1 * v3;
    double v2 = _ic2 + _g * v1;
    _ic1 = 2 * v1 - _ic1;
    _ic2 = 2 * v2 - _ic2;
    _bp = v1;
    _hp = x - _k * v1 - v2;
    return v2;
  }
  double bp() const { return _bp; }
  double hp() const { return _hp; }

 private:
  double _g = 0, _k = 1, _a1 = 1, _ic1 = 0, _ic2 = 0, _bp = 0, _hp = 0;
};

// Two-sample polynomial correction of a step, which keeps saws and pulses free of aliasing.
inline double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

class SawOsc {
 public:
  explicit SawOsc(double phase = 0) : _phase(phase) {}
  double Next(double freq, double sampleRate) {
    double dt = freq / sampleRate;
    double v = 2 * _phase - 1 - PolyBlep(_phase, dt);
    _phase += dt;
    if (_phase >= 1) _phase -= 1;
    return v;
  }

 private:
  double _phase;
};

class PulseOsc {
 public:
  double Next(double freq, double sampleRate, double width = 0.5) {
    double dt = freq / sampleRate;
    double v = _phase < width ? 1.0 : -1.0;
    v += PolyBlep(_phase, dt);
    double shifted = _phase + 1 - width;
    if (shifted >= 1) shifted -= 1;
    v -= PolyBlep(shifted, dt);
    _phase += dt;
    if (_phase >= 1) _phase -= 1;
    return v;
  }

 private:
  double _phase = 0;
};

inline double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

struct Pan {
  float left, right;
  // pan in [-1, 1], constant power.
  explicit Pan(double pan) {
    double a = (pan + 1) * kPi / 4;
    left = static_cast<float>(std::cos(a));
    right = static_cast<float>(std::sin(a));
  }
};

// A Schroeder-Moorer room (eight damped combs and four all-passes per side, the right side
// detuned), enough to glue pads, claps and the lead together.
class Reverb {
 public:
  Reverb(double sampleRate, double roomSize, double damping);
  // Adds the wet signal of the mono send into left and right.
  void Process(const std::vector<float>& send, std::vector<float>& left, std::vector<float>& right, float wet);

 private:
  struct Comb {
    std::vector<float> buf;
    size_t pos = 0;
    float store = 0;
  };
  struct Allpass {
    std::vector<float> buf;
    size_t pos = 0;
  };
  std::vector<Comb> _combs[2];
  std::vector<Allpass> _allpasses[2];
  float _feedback, _damp;
};

}  // namespace songsynth
