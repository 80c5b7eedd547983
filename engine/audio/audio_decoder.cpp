/*
 * Recognises Ogg Vorbis and WAV by their first bytes and makes audio clips from them. LoadAudio is
 * the main way in: it gives long Vorbis a streamed clip, whose voices each open their own decoder
 * over the shared encoded bytes, and sends the rest to DecodeAudio, which turns the whole sound
 * into float samples. ProbeAudio runs only the header checks. Failures return null or false with
 * error set, and a progress callback that returns false stops a full decode.
 */
#include "engine/audio/audio_decoder.h"

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/audio/ogg_vorbis_reader.h"

namespace engine {

namespace {

// A longer clip than this is not a song; refusing it keeps a damaged header from asking for
// gigabytes.
constexpr uint64_t kMaxFrames = OggVorbisReader::kMaxFrames;
constexpr int kMaxChannels = OggVorbisReader::kMaxChannels;

// Reads up to four bytes, lowest first: 34 12 gives 0x1234. Working from bytes avoids alignment
// and byte-order trouble.
uint32_t ReadLe(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

struct WavInfo {
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  bool isFloat = false;
  std::string_view data;
};

// Walks the chunks from byte 12, skipping unknown ones, until the data chunk. The format must come
// before it. out.data is a view into bytes, which must outlive it.
bool ParseWav(std::string_view bytes, WavInfo& out, std::string& error) {
  auto u = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < 12 || std::memcmp(u, "RIFF", 4) != 0 || std::memcmp(u + 8, "WAVE", 4) != 0) {
    error = "not a WAV file";
    return false;
  }
  bool haveFormat = false, haveData = false;
  size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    uint32_t size = ReadLe(u + pos + 4, 4);
    size_t body = pos + 8;
    size_t available = bytes.size() - body;
    if (std::memcmp(u + pos, "fmt ", 4) == 0) {
      // The fields read below reach up to byte 16 of the chunk, so a shorter or cut-off one ends
      // the walk and is reported as damaged.
      if (size < 16 || size > available) break;
      uint32_t tag = ReadLe(u + body, 2);
      out.channels = static_cast<int>(ReadLe(u + body + 2, 2));
      out.sampleRate = static_cast<int>(ReadLe(u + body + 4, 4));
      out.bitsPerSample = static_cast<int>(ReadLe(u + body + 14, 2));
      if (tag == 0xFFFE && size >= 26) tag = ReadLe(u + body + 24, 2);  // extensible: the sub-format
      if (tag != 1 && tag != 3) {
        error = "unsupported WAV encoding";
        return false;
      }
      out.isFloat = tag == 3;
      haveFormat = true;
    } else if (std::memcmp(u + pos, "data", 4) == 0) {
      // A streamed WAV may leave the size unset; take what is there.
      out.data = bytes.substr(body, std::min<size_t>(size, available));
      haveData = true;
      break;
    }
    if (size > available) break;
    // Chunks are padded to an even length: one of 5 bytes is followed by the next 14 bytes on, 8
    // of header and 6 of body.
    pos = body + size + (size & 1);
  }
  if (!haveFormat || !haveData) {
    error = "damaged WAV file";
    return false;
  }
  // Together with the channel check this keeps the frame size above zero, which DecodeWav divides
  // by.
  bool bitsOk = out.isFloat ? out.bitsPerSample == 32
                            : (out.bitsPerSample == 8 || out.bitsPerSample == 16 || out.bitsPerSample == 24 ||
                               out.bitsPerSample == 32);
  if (out.channels < 1 || out.channels > kMaxChannels || out.sampleRate < 1000 || out.sampleRate > 384000 ||
      !bitsOk) {
    error = "unsupported WAV format";
    return false;
  }
  return true;
}

std::shared_ptr<AudioClip> DecodeWav(std::string name, std::string_view bytes, std::string& error,
                                     const std::function<bool(float)>& progress) {
  WavInfo info;
  if (!ParseWav(bytes, info, error)) return nullptr;
  const size_t frameBytes = static_cast<size_t>(info.channels) * (info.bitsPerSample / 8);
  // Rounds down, so an incomplete frame at the end is dropped.
  const size_t frames = info.data.size() / frameBytes;
  if (frames > kMaxFrames) {
    error = "audio too long";
    return nullptr;
  }
  std::vector<float> samples(frames * info.channels);
  auto p = reinterpret_cast<const unsigned char*>(info.data.data());
  const int width = info.bitsPerSample / 8;
  const size_t chunk = 1 << 16;
  for (size_t i = 0; i < samples.size(); ++i, p += width) {
    float v;
    if (info.isFloat) {
      // Built from bytes and then copied bit for bit, as casting the pointer could break alignment
      // and aliasing rules.
      uint32_t raw = ReadLe(p, 4);
      std::memcpy(&v, &raw, 4);
    } else if (width == 1) {
      // 8-bit samples are unsigned around 128: 0 gives -1 and 128 gives 0.
      v = (static_cast<int>(*p) - 128) / 128.0f;
    } else {
      // Shifts the sample to the top of 32 bits so that its sign bit lands in place and one
      // divisor serves all widths: 16-bit 0x4000 becomes 0x40000000, which is 0.5.
      uint32_t raw = ReadLe(p, width) << (32 - 8 * width);
      v = static_cast<float>(static_cast<int32_t>(raw)) / 2147483648.0f;
    }
    samples[i] = v;
    // Asked once every 65536 samples, to keep the callback cheap.
    if (progress && i % chunk == chunk - 1 && !progress(static_cast<float>(i) / samples.size())) {
      error = "stopped";
      return nullptr;
    }
  }
  return std::make_shared<AudioClip>(std::move(name), info.sampleRate, info.channels, std::move(samples));
}

std::shared_ptr<AudioClip> DecodeVorbis(std::string name, std::string_view bytes, std::string& error,
                                        const std::function<bool(float)>& progress) {
  auto reader = OggVorbisReader::Open(bytes, error);
  if (!reader) return nullptr;
  const int channels = reader->channels();
  const auto total = static_cast<size_t>(reader->frames());
  std::vector<float> samples;
  // The stated length is only a hint: a damaged one grows the buffer as decoding goes, no further.
  samples.reserve(std::min<size_t>(total, 1u << 22) * channels);
  std::vector<float> buffer(4096 * static_cast<size_t>(channels));
  for (;;) {
    const long got = reader->Read(buffer.data(), 4096, error);
    if (got < 0) return nullptr;
    if (got == 0) break;
    samples.insert(samples.end(), buffer.begin(), buffer.begin() + got * channels);
    // Counts what was really decoded, whatever length the header states. At most one block of 4096
    // frames goes over before this stops it.
    if (samples.size() > static_cast<size_t>(OggVorbisReader::kMaxFrames) * channels) {
      error = "audio too long";
      return nullptr;
    }
    if (progress && total > 0 && !progress(std::min(1.0f, static_cast<float>(samples.size() / channels) / total))) {
      error = "stopped";
      return nullptr;
    }
  }
  if (samples.empty()) {
    error = "Ogg Vorbis stream holds no audio";
    return nullptr;
  }
  return std::make_shared<AudioClip>(std::move(name), reader->sampleRate(), channels, std::move(samples));
}

class VorbisStreamDecoder final : public AudioStreamDecoder {
 public:
  VorbisStreamDecoder(std::shared_ptr<const std::string> bytes, std::unique_ptr<OggVorbisReader> reader)
      : _bytes(std::move(bytes)), _reader(std::move(reader)) {}
  long Read(float* out, long maxFrames) override {
    // The text is dropped: the interface reports damage only through the return value.
    std::string error;
    return _reader->Read(out, maxFrames, error);
  }
  bool Seek(int64_t frame) override { return _reader->Seek(frame); }

 private:
  std::shared_ptr<const std::string> _bytes;  // what the reader reads
  // Declared after _bytes so that it is destroyed first and does not outlive the data it reads.
  std::unique_ptr<OggVorbisReader> _reader;
};

}  // namespace

std::shared_ptr<AudioClip> LoadAudio(std::string name, std::shared_ptr<const std::string> bytes, std::string& error,
                                     const std::function<bool(float)>& progress) {
  if (!bytes) {
    error = "no audio";
    return nullptr;
  }
  if (DetectAudioFormat(*bytes) == AudioFormat::OggVorbis) {
    auto reader = OggVorbisReader::Open(*bytes, error);
    if (!reader) return nullptr;
    // This reader serves only to learn the length and format. A sound exactly at the threshold is
    // still decoded in full.
    if (reader->frames() > static_cast<int64_t>(kStreamAboveSeconds * reader->sampleRate())) {
      const int rate = reader->sampleRate(), channels = reader->channels();
      const auto frames = static_cast<size_t>(reader->frames());
      // The captured pointer keeps the encoded bytes alive as long as the clip. Each call opens a
      // fresh reader, so voices share no decoding position.
      auto open = [bytes]() -> std::unique_ptr<AudioStreamDecoder> {
        std::string ignored;
        auto r = OggVorbisReader::Open(*bytes, ignored);
        if (!r) return nullptr;
        return std::make_unique<VorbisStreamDecoder>(bytes, std::move(r));
      };
      return std::make_shared<AudioClip>(std::move(name), rate, channels, frames, std::move(open));
    }
  }
  return DecodeAudio(std::move(name), *bytes, error, progress);
}

// Looks only at signatures, so a match does not mean the rest is valid. Bytes 4 to 7 of a WAV hold
// a size and are not compared.
AudioFormat DetectAudioFormat(std::string_view bytes) {
  if (bytes.size() >= 4 && bytes.substr(0, 4) == "OggS") return AudioFormat::OggVorbis;
  if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE") return AudioFormat::Wav;
  return AudioFormat::Unknown;
}

// For WAV this checks the chunks and format fields but converts no samples.
bool ProbeAudio(std::string_view bytes, std::string& error) {
  switch (DetectAudioFormat(bytes)) {
    case AudioFormat::OggVorbis: return OggVorbisReader::Open(bytes, error) != nullptr;
    case AudioFormat::Wav: {
      WavInfo info;
      return ParseWav(bytes, info, error);
    }
    case AudioFormat::Unknown: break;
  }
  error = "unknown audio format";
  return false;
}

std::shared_ptr<AudioClip> DecodeAudio(std::string name, std::string_view bytes, std::string& error,
                                       const std::function<bool(float)>& progress) {
  switch (DetectAudioFormat(bytes)) {
    case AudioFormat::OggVorbis: return DecodeVorbis(std::move(name), bytes, error, progress);
    case AudioFormat::Wav: return DecodeWav(std::move(name), bytes, error, progress);
    case AudioFormat::Unknown: break;
  }
  error = "unknown audio format";
  return nullptr;
}

}  // namespace engine
