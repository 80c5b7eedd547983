#pragma once
// Ogg Vorbis encoding of a stereo mix (libvorbis' vorbisenc) into memory. The stream serial
// number is fixed by the caller, so the same mix always gives the same bytes.
#include <functional>
#include <string>
#include <vector>

#include "tools/songsynth/renderer.h"

namespace songsynth {

struct OggTags {
  std::string title;
  std::string artist;
};

// Samples of any number of channels, one array per channel, each `frames` long (not owned).
struct PlanarPcm {
  int sampleRate = kSampleRate;
  size_t frames = 0;
  std::vector<const float*> channels;
};

// A gain for every frame (fades, loudness), applied as the samples go into the encoder, so a
// shaped version of a mix needs no copy of it. Empty: unity.
using FrameGain = std::function<double(size_t frame)>;

constexpr float kVorbisQuality = 0.3f;

// quality: vorbisenc's VBR scale, -0.1 to 1. Throws std::runtime_error when the encoder refuses.
std::string EncodeOggVorbis(const PlanarPcm& pcm, const OggTags& tags, int serial, float quality = kVorbisQuality,
                            const FrameGain& gain = {});
std::string EncodeOggVorbis(const StereoPcm& pcm, const OggTags& tags, int serial, float quality = kVorbisQuality);

// The largest absolute sample of the decoded stream; throws std::runtime_error when it does not decode.
float DecodedPeak(const std::string& ogg);

// Lossy coding can push peaks above the mix's (by 2-3 dB on sharp drum attacks): encodes, decodes,
// and when the decoded peak passes `ceiling` encodes again with the mix turned down to fit.
std::string EncodeOggVorbisBelow(const StereoPcm& pcm, const OggTags& tags, int serial, float ceiling);
std::string EncodeOggVorbisBelow(const PlanarPcm& pcm, const OggTags& tags, int serial, float ceiling,
                                 float quality = kVorbisQuality, const FrameGain& gain = {});

}  // namespace songsynth
