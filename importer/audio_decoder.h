#pragma once
// Decoding of Ogg Vorbis, FLAC, WAV and MP3 (libsndfile) into a stereo mix at the file's own rate,
// with the title and artist tags when the file carries them.
#include <filesystem>
#include <string>

#include "importer/import_error.h"
#include "tools/songsynth/renderer.h"

namespace importer {

struct DecodedAudio {
  songsynth::StereoPcm pcm;
  std::string title, artist;
  bool isOggVorbis = false;
  int channels = 0;         // the file's own, before the stereo mix
  std::string oggBytes;     // the file itself when it is Ogg Vorbis (it may be packaged as it is)
  std::string contentHash;  // SHA-256 of the file's bytes, in hex
};

// Throws ImportError: not audio, damaged or truncated, empty, longer than maxSeconds, unreadable.
DecodedAudio DecodeAudio(const std::filesystem::path& path, double maxSeconds, const ProgressSink& progress = {});
// The same from bytes already read; name is used in the messages.
DecodedAudio DecodeAudioBytes(const std::string& bytes, const std::string& name, double maxSeconds,
                              const ProgressSink& progress = {});

}  // namespace importer
