#pragma once
// MusicAnalysis: what the level is built from, found in the audio alone — the beats (aubio's beat
// tracker) and the tempo taken from their spacing, the onsets with how hard each one hits, and
// the loudness of every bar.
#include <vector>

#include "importer/import_error.h"
#include "tools/songsynth/renderer.h"

namespace importer {

struct Onset {
  double time;      // seconds
  double strength;  // dB: loudness of the hit's first moments over the moments just before it
  double level;     // dB: loudness of the hit's first moments
  double bandRise;  // dB: the largest such rise, over the whole sound, its lows, body or highs
  double weightRise = 0;  // dB: the larger rise of its lows and its low mids (a drum's body)
};

struct Bar {
  double start, end;  // seconds
  double energyDb;    // mean power over the bar
  int onsets = 0;     // onsets inside the bar
  double lowDb = 0;   // mean power of the low end (kick and bass), under about 150 Hz
};

struct MusicAnalysis {
  double bpm = 0;
  double beatSeconds = 0;
  std::vector<double> beats;  // seconds, ascending
  int downbeat = 0;           // index in beats of the first bar line
  std::vector<Onset> onsets;  // ascending
  std::vector<Bar> bars;
  double length = 0;        // seconds of audio
  double soundStart = 0;    // first and last moment above the silence floor
  double soundEnd = 0;
};

// The onset detector's settings, tuned on our own songs (whose true hits are known): a low
// threshold and a short minimum interval find every hit, even the one right after the smear that
// lossy coding puts ahead of a sharp attack; the weaker of two onsets closer than mergeSeconds is
// dropped, and the level maker judges the rest by how hard they hit.
struct OnsetParams {
  const char* method = "hfc";
  double threshold = 0.05;
  double minInterval = 0.02;  // seconds
  double silenceDb = -70;
  double mergeSeconds = 0.05;
};

struct SoundSpan {
  double length = 0;       // seconds of audio
  double start = 0, end = 0;  // the first and last moment above the silence floor
};
// Where the sound is, without the rest of the analysis; throws ImportError when it is silent.
SoundSpan FindSound(const songsynth::StereoPcm& pcm);

// Throws ImportError when the audio holds no music to play to (silent, or no beat found).
MusicAnalysis Analyse(const songsynth::StereoPcm& pcm, const OnsetParams& params = {}, const ProgressSink& progress = {});

// Tempo in beats per minute from beat times: a line fitted through the beats of the steadiest
// stretch, so the tracker's frame steps average out. 0 with fewer than four beats.
double TempoFromBeats(const std::vector<double>& beats);

}  // namespace importer
