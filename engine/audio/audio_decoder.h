#pragma once
// Audio decoders: Ogg Vorbis (libvorbisfile) and WAV (PCM 8/16/24/32-bit, float) to an AudioClip.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

enum class AudioFormat { Unknown, OggVorbis, Wav };

// By the leading bytes ("OggS", "RIFF....WAVE"), never by a name.
AudioFormat DetectAudioFormat(std::string_view bytes);

// Reads only the headers: true when bytes look decodable; otherwise error says why.
bool ProbeAudio(std::string_view bytes, std::string& error);

// Sounds longer than this are streamed rather than decoded in full. The page has no worker threads
// to stream on, so there every sound is decoded in full.
#ifdef __EMSCRIPTEN__
constexpr double kStreamAboveSeconds = 1e9;
#else
constexpr double kStreamAboveSeconds = 10.0;
#endif

// A clip of the encoded bytes: Ogg Vorbis longer than kStreamAboveSeconds is streamed (the clip
// keeps bytes and decodes as it plays), anything else is decoded in full as DecodeAudio does.
std::shared_ptr<AudioClip> LoadAudio(std::string name, std::shared_ptr<const std::string> bytes, std::string& error,
                                     const std::function<bool(float)>& progress = {});

// Decodes the whole stream. progress (may be empty) gets 0..1 as decoding goes and returns false to
// stop early. Null on failure or when stopped, with error set.
std::shared_ptr<AudioClip> DecodeAudio(std::string name, std::string_view bytes, std::string& error,
                                       const std::function<bool(float)>& progress = {});

}  // namespace engine
