#pragma once
// Ogg Vorbis encoding of a stereo mix (libvorbis' vorbisenc) into memory. The stream serial
// number is fixed by the caller, so the same mix always gives the same bytes.
#include <string>

#include "tools/songsynth/renderer.h"

namespace songsynth {

struct OggTags {
  std::string title;
  std::string artist;
};

// quality: vorbisenc's VBR scale, -0.1 to 1. Throws std::runtime_error when the encoder refuses.
std::string EncodeOggVorbis(const StereoPcm& pcm, const OggTags& tags, int serial, float quality = 0.3f);

}  // namespace songsynth
