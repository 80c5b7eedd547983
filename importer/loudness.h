#pragma once
// Loudness (EBU R 128 integrated, libebur128) and the gain that brings a mix to our songs' level
// without letting its peaks pass a ceiling.
#include "tools/songsynth/renderer.h"

namespace importer {

// The level our own songs are mastered to, in LUFS (integrated over the whole song).
constexpr double kSongLoudnessLufs = -14.0;
constexpr float kPeakCeiling = 0.7f;  // the mix's peak before encoding, as our songs keep

// Integrated loudness in LUFS; -inf for silence.
double IntegratedLoudness(const songsynth::StereoPcm& pcm);
// The linear gain to reach targetLufs, lowered where the peak would pass the ceiling.
double NormalisingGain(const songsynth::StereoPcm& pcm, double targetLufs = kSongLoudnessLufs, float ceiling = kPeakCeiling);

}  // namespace importer
