#include "importer/music_analysis.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "importer/aubio_phase.h"

namespace importer {

namespace {

constexpr double kSilentPeakDb = -70;  // a file whose loudest sample stays below this is silence
constexpr double kTiny = 1e-12;

double Db(double power) { return 10 * std::log10(power + kTiny); }

// Mean power of mono over [a, b) seconds.
double Power(const std::vector<float>& mono, int sr, double a, double b) {
  long n = static_cast<long>(mono.size());
  long i0 = std::clamp(static_cast<long>(a * sr), 0L, n), i1 = std::clamp(static_cast<long>(b * sr), 0L, n);
  if (i1 <= i0) return 0;
  double e = 0;
  for (long i = i0; i < i1; ++i) e += static_cast<double>(mono[static_cast<size_t>(i)]) * mono[static_cast<size_t>(i)];
  return e / static_cast<double>(i1 - i0);
}

// How much a hit at t rises in dB in a low band (kicks under the bass), in a high band (snares
// and claps under the hats) and in the body of a drum (between the two, where a snare's shell
// sounds and a hat does not). One-pole filters run over a short stretch around the hit only, so
// nothing the size of the song is copied.
struct Rises {
  double band = 0;    // the larger of the low and the high band
  double weight = 0;  // the larger of the low band and the body
};
Rises BandRise(const std::vector<float>& mono, int sr, double t) {
  constexpr double kSettle = 0.02, kBefore = 0.06, kGap = 0.015, kAfter = 0.03;
  const long n = static_cast<long>(mono.size());
  const long i0 = std::clamp(static_cast<long>((t - kBefore - kSettle) * sr), 0L, n);
  const long i1 = std::clamp(static_cast<long>((t + kAfter) * sr), 0L, n);
  const long b0 = static_cast<long>((t - kBefore) * sr), b1 = static_cast<long>((t - kGap) * sr), a0 = static_cast<long>(t * sr);
  const float kLow = static_cast<float>(1 - std::exp(-2 * M_PI * 150 / sr));
  const float kBody = static_cast<float>(1 - std::exp(-2 * M_PI * 600 / sr));
  const float kHigh = static_cast<float>(1 - std::exp(-2 * M_PI * 3000 / sr));
  float low = 0, upToBody = 0, smooth = 0;
  double lowBefore = 0, lowAfter = 0, bodyBefore = 0, bodyAfter = 0, highBefore = 0, highAfter = 0;
  long nBefore = 0, nAfter = 0;
  for (long i = i0; i < i1; ++i) {
    float x = mono[static_cast<size_t>(i)];
    low += kLow * (x - low);
    upToBody += kBody * (x - upToBody);
    smooth += kHigh * (x - smooth);
    double l = low, b = upToBody - low, h = x - smooth;
    if (i >= b0 && i < b1) lowBefore += l * l, bodyBefore += b * b, highBefore += h * h, ++nBefore;
    if (i >= a0) lowAfter += l * l, bodyAfter += b * b, highAfter += h * h, ++nAfter;
  }
  if (nBefore == 0 || nAfter == 0) return {};
  auto rise = [&](double after, double before) { return Db(after / nAfter) - Db(before / nBefore); };
  double lowRise = rise(lowAfter, lowBefore);
  return {std::max(lowRise, rise(highAfter, highBefore)), std::max(lowRise, rise(bodyAfter, bodyBefore))};
}

// Runs an aubio detector over mono in hops, collecting the times it reports. Phases are worked
// out only for a descriptor that reads them.
template <typename Detector, typename Do, typename Last>
std::vector<double> Detect(Detector* d, Do doHop, Last lastSeconds, const char* descriptor, const std::vector<float>& mono,
                           unsigned hop, const ProgressSink& progress, double from, double to) {
  const bool phaseUnused = !DescriptorReadsPhase(descriptor);
  std::vector<double> times;
  fvec_t* in = new_fvec(hop);
  fvec_t* out = new_fvec(2);
  for (size_t at = 0; at < mono.size(); at += hop) {
    size_t n = std::min<size_t>(hop, mono.size() - at);
    std::copy_n(mono.begin() + static_cast<long>(at), n, in->data);
    std::fill(in->data + n, in->data + hop, 0.0f);
    {
      const PhaseUnused skipPhases(phaseUnused);
      doHop(d, in, out);
    }
    if (out->data[0] != 0) {
      double t = lastSeconds(d);
      if (times.empty() || t > times.back()) times.push_back(t);
    }
    if (progress && (at / hop) % 2048 == 0) progress(Stage::Analyse, from + (to - from) * static_cast<double>(at) / static_cast<double>(mono.size()));
  }
  del_fvec(in);
  del_fvec(out);
  return times;
}

// The bar line phase: section changes fall on bar lines, so the phase whose beats see the
// largest loudness steps between the four beats before and the four after wins.
int DownbeatPhase(const std::vector<double>& beats, const std::vector<float>& mono, int sr) {
  if (beats.size() < 9) return 0;
  std::vector<double> beatDb(beats.size() - 1);
  for (size_t i = 0; i + 1 < beats.size(); ++i) beatDb[i] = Db(Power(mono, sr, beats[i], beats[i + 1]));
  double best = -1;
  int phase = 0;
  for (int p = 0; p < 4; ++p) {
    double sum = 0;
    for (size_t i = static_cast<size_t>(p) + 4; i + 4 <= beatDb.size(); i += 4) {
      double before = 0, after = 0;
      for (size_t k = 0; k < 4; ++k) before += beatDb[i - 4 + k], after += beatDb[i + k];
      sum += std::fabs(after - before) / 4;
    }
    if (sum > best) best = sum, phase = p;
  }
  return phase;
}

// The longest run of beat intervals within 6 % of the median: [first beat, beat count - 1).
std::pair<size_t, size_t> SteadiestStretch(const std::vector<double>& beats, double& median) {
  std::vector<double> ibi;
  for (size_t i = 1; i < beats.size(); ++i) ibi.push_back(beats[i] - beats[i - 1]);
  std::vector<double> sorted = ibi;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
  median = sorted[sorted.size() / 2];
  size_t bestFrom = 0, bestLen = 0;
  for (size_t i = 0; i < ibi.size();) {
    size_t j = i;
    while (j < ibi.size() && std::fabs(ibi[j] / median - 1) < 0.06) ++j;
    if (j - i > bestLen) bestFrom = i, bestLen = j - i;
    i = j + 1;
  }
  return {bestFrom, bestLen};
}

// When one tempo holds most of the song, a regular grid at that tempo serves better than the
// tracker's beats (which wander in sparse passages): its phase is where the hard hits agree.
std::vector<double> SteadyGrid(const std::vector<double>& tracked, double& beatSeconds, const std::vector<Onset>& onsets,
                               double length) {
  // The tracker may jump between the beat and the off-beat, or count every other beat, so the
  // tempo counts as steady when most of its intervals (not one unbroken run) keep the found beat
  // length, half of it or twice it.
  size_t steady = 0;
  for (size_t i = 1; i < tracked.size(); ++i) {
    double r = (tracked[i] - tracked[i - 1]) / beatSeconds;
    for (double m : {0.5, 1.0, 2.0})
      if (std::fabs(r / m - 1) < 0.06) ++steady;
  }
  if (static_cast<double>(steady) < 0.75 * static_cast<double>(tracked.size() - 1)) return tracked;
  std::vector<const Onset*> hard;
  for (const auto& o : onsets)
    if (o.strength >= 6) hard.push_back(&o);
  // A beat length off by a quarter of a percent drifts half a beat over a song: the length and
  // phase are the ones on which the hard hits line up best. Where the tracker felt the beat
  // counts too: with swing or a half-time groove the off-beat kicks can outweigh the hits on
  // the beat, and the tracker, which follows the whole pulse, still sits on the beat.
  constexpr int kBins = 48;
  auto peakOf = [&](double period, double& phase) {
    double hist[kBins] = {}, felt[kBins] = {};
    for (const Onset* o : hard) hist[static_cast<int>(std::fmod(o->time / period, 1.0) * kBins) % kBins] += std::pow(10.0, o->level / 20);
    for (double t : tracked) felt[static_cast<int>(std::fmod(t / period, 1.0) * kBins) % kBins] += 1;
    auto sum = [&](const double* h, int k, int reach) {
      double v = 0;
      for (int d = -reach; d <= reach; ++d) v += h[(k + d + kBins) % kBins];
      return v;
    };
    const double beats = static_cast<double>(tracked.size());
    auto score = [&](int k) { return sum(hist, k, 1) * (1 + sum(felt, k, kBins / 10) / beats); };
    int best = 0;
    for (int b = 1; b < kBins; ++b)
      if (score(b) > score(best)) best = b;
    phase = (best + 0.5) / kBins * period;
    return score(best);
  };
  double period = beatSeconds, phase = 0, bestScore = -1;
  for (int k = -40; k <= 40; ++k) {
    double p = beatSeconds * (1 + 0.00015 * k), ph = 0, score = peakOf(p, ph);
    if (score > bestScore) bestScore = score, period = p, phase = ph;
  }
  // Then a least-squares line through the hard hits that sit near the grid.
  for (double window : {0.1, 0.05}) {
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const Onset* o : hard) {
      double k = std::round((o->time - phase) / period);
      if (std::fabs((o->time - phase) / period - k) > window) continue;
      double w = std::pow(10.0, o->level / 20);
      n += w, sx += w * k, sy += w * o->time, sxx += w * k * k, sxy += w * k * o->time;
    }
    double det = n * sxx - sx * sx;
    if (n <= 0 || det <= 0) break;
    period = (n * sxy - sx * sy) / det;
    phase = (sy - period * sx) / n;
  }
  phase -= std::floor(phase / period) * period;
  std::vector<double> grid;
  for (double t = phase; t < length; t += period) grid.push_back(t);
  if (grid.size() < 4) return tracked;
  beatSeconds = period;
  return grid;
}

// Beat trackers often lock onto every other beat. When hits between the found beats are as
// common and as hard as the hits on them, the beat is twice as fast; tempos are kept in the
// range songs are counted in.
double CorrectOctave(double bpm, const std::vector<Onset>& onsets) {
  auto weightAt = [&](double beatSeconds, double phase) {
    double w = 0;
    for (const auto& o : onsets) {
      if (o.strength < 6) continue;
      double d = std::fmod(o.time / beatSeconds, 1.0) - phase;
      d -= std::round(d);
      if (std::fabs(d) < 0.06) w += std::pow(10.0, o.level / 20);
    }
    return w;
  };
  while (bpm < 70) bpm *= 2;
  while (bpm > 190) bpm /= 2;
  if (bpm < 95) {
    double beat = 60 / bpm;
    // Where the on-beat hits sit, then how much lands halfway between.
    double best = 0, bestPhase = 0;
    for (int k = 0; k < 50; ++k) {
      double w = weightAt(beat, k / 50.0);
      if (w > best) best = w, bestPhase = k / 50.0;
    }
    if (best > 0 && weightAt(beat, std::fmod(bestPhase + 0.5, 1.0)) >= 0.5 * best) bpm *= 2;
  }
  return bpm;
}

}  // namespace

double TempoFromBeats(const std::vector<double>& beats) {
  if (beats.size() < 4) return 0;
  // The longest run of intervals near the median: one tempo, even when the song changes it.
  double median = 0;
  auto [bestFrom, bestLen] = SteadiestStretch(beats, median);
  if (bestLen < 3) return 60 / median;
  // Least squares through (k, beat time) over that run.
  double n = static_cast<double>(bestLen + 1), sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (size_t k = 0; k <= bestLen; ++k) {
    double x = static_cast<double>(k), y = beats[bestFrom + k];
    sx += x, sy += y, sxx += x * x, sxy += x * y;
  }
  double period = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  return period > 0 ? 60 / period : 60 / median;
}

namespace {

std::vector<float> Mono(const songsynth::StereoPcm& pcm) {
  std::vector<float> mono(pcm.Frames());
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * (pcm.left[i] + pcm.right[i]);
  return mono;
}

SoundSpan FindSound(const std::vector<float>& mono, int sr) {
  float peak = 0;
  for (float v : mono) peak = std::max(peak, std::fabs(v));
  if (20 * std::log10(peak + 1e-20) < kSilentPeakDb) throw ImportError("the audio is silent");
  // Sound starts and ends where 10 ms frames rise above 50 dB under the peak.
  SoundSpan span{static_cast<double>(mono.size()) / sr, 0, 0};
  const double floor = std::pow(peak * 0.00316, 2);
  const double frame = 0.01;
  span.start = span.length;
  for (double t = 0; t < span.length; t += frame)
    if (Power(mono, sr, t, t + frame) > floor) {
      span.start = std::min(span.start, t);
      span.end = std::max(span.end, t + frame);
    }
  return span;
}

}  // namespace

SoundSpan FindSound(const songsynth::StereoPcm& pcm) { return FindSound(Mono(pcm), pcm.sampleRate); }

MusicAnalysis Analyse(const songsynth::StereoPcm& pcm, const OnsetParams& params, const ProgressSink& progress) {
  MusicAnalysis a;
  const int sr = pcm.sampleRate;
  const std::vector<float> mono = Mono(pcm);
  const SoundSpan sound = FindSound(mono, sr);
  a.length = sound.length, a.soundStart = sound.start, a.soundEnd = sound.end;

  aubio_tempo_t* tempo = new_aubio_tempo("default", 1024, 512, static_cast<uint_t>(sr));
  aubio_tempo_set_silence(tempo, static_cast<smpl_t>(params.silenceDb - 20));
  a.beats = Detect(tempo, aubio_tempo_do, aubio_tempo_get_last_s, "default", mono, 512, progress, 0.0, 0.5);
  del_aubio_tempo(tempo);

  aubio_onset_t* onset = new_aubio_onset(params.method, 1024, 256, static_cast<uint_t>(sr));
  aubio_onset_set_threshold(onset, static_cast<smpl_t>(params.threshold));
  aubio_onset_set_minioi_s(onset, static_cast<smpl_t>(params.minInterval));
  aubio_onset_set_silence(onset, static_cast<smpl_t>(params.silenceDb));
  std::vector<double> onsetTimes = Detect(onset, aubio_onset_do, aubio_onset_get_last_s, params.method, mono, 256, progress, 0.5, 0.9);
  del_aubio_onset(onset);

  // A kick hides under the bass and a snare under the hats in a full mix: how much a hit rises
  // is judged in a low band, a drum's body and a high band as well, and the band where it rises
  // most counts (a kick right after another still lifts the body).
  for (double t : onsetTimes) {
    double level = Db(Power(mono, sr, t, t + 0.03));
    double before = Db(Power(mono, sr, t - 0.06, t - 0.015));
    Rises r = BandRise(mono, sr, t);
    Onset o{t, level - before, level, std::max({level - before, r.band, r.weight}), r.weight};
    // Lossy coding smears a little noise ahead of a sharp hit, which the detector can take for
    // an onset of its own a few hundredths early: of two onsets that close, the harder one stays.
    if (!a.onsets.empty() && t - a.onsets.back().time < params.mergeSeconds) {
      if (o.strength > a.onsets.back().strength) a.onsets.back() = o;
      continue;
    }
    a.onsets.push_back(o);
  }

  a.bpm = TempoFromBeats(a.beats);
  if (a.bpm > 0) a.bpm = CorrectOctave(a.bpm, a.onsets);
  if (a.bpm <= 0 || a.onsets.size() < 8) throw ImportError("no beat found: the audio has too few distinct hits to play to");
  a.beatSeconds = 60 / a.bpm;
  a.beats = SteadyGrid(a.beats, a.beatSeconds, a.onsets, a.length);
  a.bpm = 60 / a.beatSeconds;
  // Extend the tracked beats over the whole audio at the found tempo, so bars cover it all.
  while (a.beats.front() - a.beatSeconds > -1e-6) a.beats.insert(a.beats.begin(), a.beats.front() - a.beatSeconds);
  while (a.beats.back() + a.beatSeconds < a.length) a.beats.push_back(a.beats.back() + a.beatSeconds);
  a.downbeat = DownbeatPhase(a.beats, mono, sr);

  double start = a.beats[static_cast<size_t>(a.downbeat)];
  if (start > 1e-3) a.bars.push_back({0, start, 0});
  for (size_t i = static_cast<size_t>(a.downbeat); i < a.beats.size(); i += 4) {
    double end = i + 4 < a.beats.size() ? a.beats[i + 4] : a.length;
    a.bars.push_back({a.beats[i], std::min(end, a.length), 0});
  }
  // The low end through two one-pole filters in one pass, summed per bar as it goes.
  const float kLow = static_cast<float>(1 - std::exp(-2 * M_PI * 150 / sr));
  float low1 = 0, low2 = 0;
  size_t at = 0;
  size_t k = 0;
  for (auto& bar : a.bars) {
    bar.energyDb = Db(Power(mono, sr, bar.start, bar.end));
    const size_t end = std::min(mono.size(), static_cast<size_t>(std::max(0.0, bar.end * sr)));
    double lowSum = 0;
    const size_t from = at;
    for (; at < end; ++at) {
      low1 += kLow * (mono[at] - low1);
      low2 += kLow * (low1 - low2);
      lowSum += static_cast<double>(low2) * low2;
    }
    bar.lowDb = Db(at > from ? lowSum / static_cast<double>(at - from) : 0);
    while (k < a.onsets.size() && a.onsets[k].time < bar.end) {
      if (a.onsets[k].time >= bar.start) ++bar.onsets;
      ++k;
    }
  }
  if (progress) progress(Stage::Analyse, 1);
  return a;
}

}  // namespace importer
