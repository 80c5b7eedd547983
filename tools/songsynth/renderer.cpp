/*
 * Mixes a composition one voice at a time. For each voice, Render clears a shared scratch bus,
 * lets VoiceRenderer add that voice's notes to it, applies the lead echo or the drop ducking, and
 * then sums the bus into the output and into a mono reverb send. The reverb runs once, after the
 * last voice. All noise comes from one generator that is never restarted, so the order of voices
 * and events is part of the result.
 */
#include "tools/songsynth/renderer.h"

#include <algorithm>
#include <cmath>

#include "tools/songsynth/dsp.h"
#include "tools/songsynth/rng.h"

namespace songsynth {

// Largest absolute sample of either channel, 0 for an empty buffer. It can exceed 1, since the mix
// is not clipped.
float StereoPcm::Peak() const {
  float peak = 0;
  for (float v : left) peak = std::max(peak, std::fabs(v));
  for (float v : right) peak = std::max(peak, std::fabs(v));
  return peak;
}

namespace {

struct Bus {
  std::vector<float> left, right;
  void Clear() {
    std::fill(left.begin(), left.end(), 0.0f);
    std::fill(right.begin(), right.end(), 0.0f);
  }
};

// Synthesizes single notes and adds them to the bus; clearing the bus is the caller's job. The
// noise seed is fixed and independent of the recipe's seed, so equal events render equally.
// Drawing one more or one fewer noise sample in a drum shifts the noise of every later one.
class VoiceRenderer {
 public:
  VoiceRenderer(const Composition& c, int sr, Bus& bus) : _c(c), _sr(sr), _bus(bus), _noise(0x5eed) {}

  void Render(const NoteEvent& e) {
    switch (e.voice) {
      case Voice::Kick: Kick(e); break;
      case Voice::Snare: Snare(e); break;
      case Voice::Clap: Clap(e); break;
      case Voice::ClosedHat: Hat(e, 0.035, 7500, 0.15, 0.3f); break;
      case Voice::OpenHat: Hat(e, 0.2, 6500, -0.2, 0.15f); break;
      case Voice::Crash: Crash(e); break;
      case Voice::Riser: Riser(e); break;
      case Voice::Bass: Bass(e); break;
      case Voice::Pad: Pad(e); break;
      case Voice::Lead: Lead(e); break;
      case Voice::Arp: Arp(e); break;
    }
  }

 private:
  size_t Start(const NoteEvent& e) const { return static_cast<size_t>(std::llround(e.time * _sr)); }
  // Cuts a note at the end of the bus. Put does no bounds check, so loops must stay within this
  // count. The comparison comes before the subtraction because size_t would wrap for a start
  // beyond the end; such a note gets 0 frames.
  size_t Span(size_t start, double seconds) const {
    size_t n = static_cast<size_t>(seconds * _sr);
    return std::min(n, _bus.left.size() > start ? _bus.left.size() - start : 0);
  }
  // Adds instead of assigning, so overlapping notes of a voice sum up.
  void Put(size_t i, double v, const Pan& p) {
    _bus.left[i] += static_cast<float>(v) * p.left;
    _bus.right[i] += static_cast<float>(v) * p.right;
  }
  double Noise() { return _noise.Bipolar(); }

  // Pitch drops from a click-like 170 Hz to a 48 Hz body; soft saturation adds weight.
  void Kick(const NoteEvent& e) {
    size_t s = Start(e), n = Span(s, 0.5);
    double phase = 0;
    Pan center(0);
    for (size_t i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / _sr;
      double f = 48 + 122 * std::exp(-t / 0.03);
      // The phase is accumulated because the frequency changes with each sample; sin(2 * kPi * f *
      // t) would give the wrong pitch during the sweep.
      phase += 2 * kPi * f / _sr;
      // Dividing by tanh(1.8) brings the saturated peak back to 1.
      double body = std::tanh(1.8 * std::sin(phase)) / std::tanh(1.8);
      // The attack starts at 0.2 rather than silence and reaches full level after 0.64 ms, which
      // keeps the hit sharp.
      double amp = std::exp(-t / 0.22) * std::min(1.0, t / 0.0008 + 0.2);
      double click = Noise() * std::exp(-t / 0.0015) * 0.45;
      Put(s + i, e.velocity * 0.55 * (body * amp + click), center);
    }
  }

  void Snare(const NoteEvent& e) {
    size_t s = Start(e), n = Span(s, 0.35);
    Svf hp;
    hp.Set(1800, 0.7, _sr);
    Pan pan(0.05);
    for (size_t i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / _sr;
      double body = (std::sin(2 * kPi * 190 * t) + 0.5 * std::sin(2 * kPi * 340 * t)) * std::exp(-t / 0.06);
      // Process advances the filter by one sample, and hp() then reads its high-pass output, so
      // the call must come first.
      hp.Process(Noise());
      double noise = hp.hp() * std::exp(-t / 0.13);
      Put(s + i, e.velocity * 0.9 * (0.6 * body + 0.9 * noise), pan);
    }
  }

  // Three quick bursts and a tail of band-passed noise: hands clapping together.
  void Clap(const NoteEvent& e) {
    size_t s = Start(e), n = Span(s, 0.4);
    Svf bp;
    bp.Set(1300, 1.2, _sr);
    Pan pan(-0.05);
    for (size_t i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / _sr;
      double env = 0;
      for (double tk : {0.0, 0.008, 0.016})
        if (t >= tk) env += std::exp(-(t - tk) / 0.0035);
      if (t >= 0.02) env += 0.6 * std::exp(-(t - 0.02) / 0.11);
      bp.Process(Noise());
      Put(s + i, e.velocity * 2.3 * bp.bp() * env, pan);
    }
  }

  void Hat(const NoteEvent& e, double decay, double cutoff, double panPos, float level) {
    // After five decay times the level is down to exp(-5), about 0.7 %, so the cut goes unnoticed.
    // A closed hat lasts 0.175 s, an open one 1 s.
    size_t s = Start(e), n = Span(s, decay * 5);
    Svf hp;
    hp.Set(cutoff, 0.8, _sr);
    Pan pan(panPos);
    for (size_t i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / _sr;
      hp.Process(Noise());
      Put(s + i, e.velocity * level * hp.hp() * std::exp(-t / decay), pan);
    }
  }

  void Crash(const NoteEvent& e) {
    size_t s = Start(e), n = Span(s, 3.0);
    Svf hl, hr;
    // Each side gets its own noise and a slightly different filter, which makes the crash wide.
    // Put would only pan one signal, so the bus is written directly.
    hl.Set(4500, 0.7, _sr);
    hr.Set(4700, 0.7, _sr);
    for (size_t i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / _sr;
      double env = e.velocity * 0.2 * std::exp(-t / 1.1) * std::min(1.0, t / 0.002);
      hl.Process(Noise());
      hr.Process(Noise());
      _bus.left[s + i] += static_cast<float>(hl.hp() * env);
      _bus.right[s + i] += static_cast<float>(hr.hp() * env);
    }
  }

  // Noise swept upward through a band-pass, swelling into the drop.
  void Riser(const NoteEvent& e) {
    size_t s = Start(e), n = Span(s, e.length);
    Svf bl, br;
    for (size_t i = 0; i < n; ++i) {
      double p = static_cast<double>(i) / static_cast<double>(n);
      // Updating the filter every 32 samples saves a pow per sample. Sample 0 is included, so both
      // filters are set before their first use.
      if (i % 32 == 0) {
        // The sweep is even in pitch, not in Hz: it starts at 400, passes about 1897 halfway and
        // approaches 9000.
        double f = 400 * std::pow(9000.0 / 400.0, p);
        bl.Set(f, 2.5, _sr);
        br.Set(f * 1.05, 2.5, _sr);
      }
      double env = e.velocity * 0.14 * p * p;
      bl.Process(Noise());
      br.Process(Noise());
      _bus.left[s + i] += static_cast<float>(bl.bp() * env);
      _bus.right[s + i] += static_cast<float>(br.bp() * env);
    }
  }

  // Envelope level at time t: rise over a, fall to sustain over d, hold until length, then fade
  // linearly to 0 over r. The times a, d and r must be above 0. Callers render length + r seconds
  // so that the fade can finish.
  static double Adsr(double t, double length, double a, double d, double sustain, double r) {
    double level;
    if (t < a) level = t / a;
    else if (t < a + d) level = 1 - (1 - sustain) * (t - a) / d;
    else level = sustain;
    if (t > length) {
      // The release starts from the level reached when the note ends, which avoids a jump on short
      // notes. A pad with a 0.35 s attack and a length of 0.175 s fades from 0.5, not from its
      // sustain of 0.8.
      double held = length < a ? length / a : (length < a + d ? 1 - (1 - sustain) * (length - a) / d : sustain);
      level = held * std::max(0.0, 1 - (t - length) / r);
    }
    return level;
  }

  void Bass(const NoteEvent& e) {
    const double release = 0.03;
    size_t s = Start(e), n = Span(s, e.length + release);
    double f = MidiToHz(e.pitch);
    SawOsc saw;
    Svf lp;
    double sub = 0;
    Pan center(0);
    double bright = _c.mood.brightness;
    for (size_t i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / _sr;
      // The cutoff falls towards 140 Hz, giving each note a short bite. At brightness 0.5 it
      // starts at 1140 Hz.
      if (i % 16 == 0) lp.Set(140 + (250 + 1500 * bright) * std::exp(-t / 0.12), 0.9, _sr);
      sub += 2 * kPi * f / _sr;
      // The sine bypasses the filter, so the low end stays steady while the saw gets duller.
      double v = lp.Process(saw.Next(f, _sr)) * 0.6 + std::sin(sub) * 0.55;
      Put(s + i, e.velocity * 0.7 * v * Adsr(t, e.length, 0.004, 0.1, 0.85, release), center);
    }
  }

  // Three detuned saws spread across the stereo field through a gentle low-pass.
  void Pad(const NoteEvent& e) {
    const double attack = 0.35, release = 0.5;
    size_t s = Start(e), n = Span(s, e.length + release);
    // Detuning in semitones. The two amounts differ, so the outer saws beat against the middle one
    // at different rates.
    static const double kDetune[3] = {-0.11, 0.0, 0.12};
    static const double kPans[3] = {-0.65, 0.0, 0.65};
    SawOsc osc[3] = {SawOsc(0.1), SawOsc(0.55), SawOsc(0.8)};
    // One filter per saw, because each filter carries the state of its own signal.
    Svf lp[3];
    double cutoff = 500 + 2200 * _c.mood.brightness;
    for (auto& f : lp) f.Set(cutoff, 0.6, _sr);
    double freqs[3];
    for (int k = 0; k < 3; ++k) freqs[k] = MidiToHz(e.pitch + kDetune[k]);
    Pan pans[3] = {Pan(kPans[0]), Pan(kPans[1]), Pan(kPans[2])};
    for (size_t i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / _sr;
      double env = e.velocity * 0.1 * Adsr(t, e.length, attack, 0.5, 0.8, release);
      for (int k = 0; k < 3; ++k) Put(s + i, lp[k].Process(osc[k].Next(freqs[k], _sr)) * env, pans[k]);
    }
  }

  void Lead(const NoteEvent& e) {
    const double release = 0.12;
    size_t s = Start(e), n = Span(s, e.length + release);
    double base = e.pitch;
    SawOsc a(0.0), b(0.5);
    PulseOsc pulse;
    Svf lp;
    double phase = 0, modPhase = 0;
    Pan center(0.05);
    double bright = _c.mood.brightness;
    for (size_t i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / _sr;
      // Vibrato waits 0.15 s and grows to its full 0.12 semitones over the next 0.2 s, so short
      // notes stay steady.
      double vib = t > 0.15 ? 0.12 * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, (t - 0.15) / 0.2) : 0;
      double f = MidiToHz(base + vib);
      double v;
      switch (_c.lead) {
        case LeadSound::Saw:
          // The cutoff settles at 45 % of its start: at brightness 0.75 it goes from 4200 Hz
          // towards 1890 Hz.
          if (i % 16 == 0) lp.Set((1200 + 4000 * bright) * (0.45 + 0.55 * std::exp(-t / 0.25)), 0.8, _sr);
          v = lp.Process(0.5 * (a.Next(f * 1.004, _sr) + b.Next(f * 0.996, _sr)));
          break;
        case LeadSound::Square:
          if (i % 16 == 0) lp.Set(3500 + 3000 * bright, 0.7, _sr);
          v = 0.6 * lp.Process(pulse.Next(f, _sr, 0.5));
          break;
        case LeadSound::Pluck:
          if (i % 16 == 0) lp.Set(300 + (2500 + 4000 * bright) * std::exp(-t / 0.09), 1.0, _sr);
          v = lp.Process(a.Next(f, _sr));
          break;
        case LeadSound::Bell:
        // Sharing the default label with Bell gives v a value on every path.
        default: {
          double index = 2.2 * std::exp(-t / 0.35);
          // Frequency modulation at 3.5 times the note's pitch; the non-integer ratio adds
          // inharmonic, bell-like partials that fade with index. Both phases accumulate because
          // vibrato moves f.
          modPhase += 2 * kPi * f * 3.5 / _sr;
          phase += 2 * kPi * f / _sr;
          v = std::sin(phase + index * std::sin(modPhase)) * 0.8;
          break;
        }
      }
      // Plucks and bells fall slowly to a low sustain, while saw and square hold at 0.7.
      double env = _c.lead == LeadSound::Pluck || _c.lead == LeadSound::Bell
                       ? Adsr(t, e.length, 0.003, 0.4, 0.35, release)
                       : Adsr(t, e.length, 0.006, 0.15, 0.7, release);
      Put(s + i, e.velocity * 0.4 * v * env, center);
    }
  }

  void Arp(const NoteEvent& e) {
    const double release = 0.05;
    size_t s = Start(e), n = Span(s, e.length + release);
    double f = MidiToHz(e.pitch);
    SawOsc osc;
    Svf lp;
    // Odd and even pitches go to opposite sides, so a moving figure spreads across the stereo
    // field.
    Pan pan(e.pitch % 2 ? -0.4 : 0.4);
    for (size_t i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / _sr;
      if (i % 16 == 0) lp.Set(400 + 3500 * _c.mood.brightness * std::exp(-t / 0.06), 1.2, _sr);
      Put(s + i, e.velocity * 0.3 * lp.Process(osc.Next(f, _sr)) * Adsr(t, e.length, 0.002, 0.1, 0.5, release), pan);
    }
  }

  // Held by reference: the composition and the bus must outlive this object.
  const Composition& _c;
  int _sr;
  Bus& _bus;
  Rng _noise;
};

// Send levels to the room, per voice.
float SendOf(Voice v, const MoodParams& m) {
  // The factors hold for a reverb of 0.3, the MoodParams default, and scale from there: at 0.55 a
  // pad sends 0.6 * 0.55 / 0.3 = 1.1. The riser ignores the mood, and voices not listed stay dry.
  switch (v) {
    case Voice::Snare:
    case Voice::Clap: return 0.35f * m.reverb / 0.3f;
    case Voice::Pad: return 0.6f * m.reverb / 0.3f;
    case Voice::Lead: return 0.45f * m.reverb / 0.3f;
    case Voice::Arp: return 0.5f * m.reverb / 0.3f;
    case Voice::Riser: return 0.3f;
    default: return 0.0f;
  }
}

bool IsPumped(Voice v) { return v == Voice::Bass || v == Voice::Pad || v == Voice::Arp; }

}  // namespace

StereoPcm Render(const Composition& c, int sr) {
  size_t frames = static_cast<size_t>(std::ceil(c.length * sr));
  StereoPcm out;
  out.sampleRate = sr;
  out.left.assign(frames, 0.0f);
  out.right.assign(frames, 0.0f);
  Bus bus{std::vector<float>(frames), std::vector<float>(frames)};
  std::vector<float> send(frames, 0.0f);

  // Sidechain gain of the drops: each kick ducks pads and bass, which then swell back.
  std::vector<float> pump;
  // An empty pump vector later means no ducking at all.
  if (c.pumpInDrops) {
    pump.assign(frames, 1.0f);
    // Moods with little pump still duck by at least 0.3 here.
    float depth = std::max(0.3f, c.mood.pump);
    // The scan below expects ascending times and takes the kicks in the order of c.events.
    std::vector<double> kicks;
    for (const auto& e : c.events)
      if (e.voice == Voice::Kick) kicks.push_back(e.time);
    for (const auto& s : c.sections) {
      if (s.kind != SectionKind::Drop) continue;
      size_t a = static_cast<size_t>(s.start * sr), b = std::min(frames, static_cast<size_t>(s.end * sr));
      size_t k = 0;
      for (size_t i = a; i < b; ++i) {
        double t = static_cast<double>(i) / sr;
        while (k + 1 < kicks.size() && kicks[k + 1] <= t) ++k;
        // k points at the latest kick up to t; this test covers the time before the first kick and
        // a song without kicks. With depth 0.55 the gain is 0.45 on the kick and about 0.80 after
        // 0.11 s.
        if (k < kicks.size() && kicks[k] <= t)
          pump[i] = static_cast<float>(1 - depth * std::exp(-(t - kicks[k]) / 0.11));
      }
    }
  }

  VoiceRenderer voices(c, sr, bus);
  static const Voice kOrder[] = {Voice::Kick, Voice::Snare, Voice::Clap, Voice::ClosedHat, Voice::OpenHat, Voice::Crash,
                                 Voice::Riser, Voice::Bass, Voice::Pad, Voice::Arp, Voice::Lead};
  // Voices get separate passes because echo, ducking and send level differ between them.
  for (Voice v : kOrder) {
    bus.Clear();
    bool any = false;
    for (const auto& e : c.events)
      if (e.voice == v) voices.Render(e), any = true;
    if (!any) continue;
    if (v == Voice::Lead) {
      // Ping-pong echo a dotted eighth behind the lead (ring buffers hold the last d frames).
      size_t d = static_cast<size_t>(0.75 * c.beatSeconds * sr);
      // d must be at least 1, as it is the divisor below. At 120 BPM and 44100 Hz it is 16537
      // frames.
      std::vector<float> dry(d, 0.0f), ringL(d, 0.0f), ringR(d, 0.0f);
      for (size_t i = 0; i < frames; ++i) {
        size_t j = i % d;
        // Slot j still holds values from d frames ago, so it is read before being overwritten.
        // Only the left side takes in the dry signal; the right side repeats the left. A centred
        // impulse of 1 returns as 0.3 on the left, then 0.105 on the right, then about 0.037 on
        // the left.
        float echoL = dry[j] + 0.35f * ringR[j];
        float echoR = 0.35f * ringL[j];
        // Must run before the echo is added to the bus, or the echo would feed back a second time.
        dry[j] = 0.5f * (bus.left[i] + bus.right[i]);
        ringL[j] = echoL;
        ringR[j] = echoR;
        bus.left[i] += 0.3f * echoL;
        bus.right[i] += 0.3f * echoR;
      }
    }
    if (!pump.empty() && IsPumped(v))
      for (size_t i = 0; i < frames; ++i) bus.left[i] *= pump[i], bus.right[i] *= pump[i];
    float sendLevel = SendOf(v, c.mood);
    for (size_t i = 0; i < frames; ++i) {
      out.left[i] += bus.left[i];
      out.right[i] += bus.right[i];
      // Taken after echo and ducking, so the room hears the lead's repeats and pumps along with
      // the pads.
      if (sendLevel > 0) send[i] += sendLevel * 0.5f * (bus.left[i] + bus.right[i]);
    }
  }
  Reverb room(sr, 0.6 + 0.4 * c.mood.reverb, 0.35);
  room.Process(send, out.left, out.right, 0.9f);
  return out;
}

}  // namespace songsynth
