/*
 * Reads an audio file whole into a string, then hashes and decodes that same string into left and
 * right float channels. DecodeAudio does the reading and passes on to DecodeAudioBytes, which
 * gives libsndfile a table of callbacks that move a Memory cursor over the string in place of a
 * file. Size, header fields and claimed length are checked before the hash and the sample loop;
 * damage and shortfall can be judged only after the loop, from what really came out. The failures
 * found on the way leave as ImportError with the file's name in the text.
 */
#include "importer/audio_decoder.h"

#include <nettle/sha2.h>
#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

namespace importer {

namespace {

// libsndfile reads from the bytes already in memory, so a file that vanishes or changes during
// the import cannot tear the decode, and the hash names exactly what was decoded.
struct Memory {
  // Borrowed, so the string has to outlive the SNDFILE handle reading through it.
  const std::string* bytes;
  sf_count_t pos = 0;
};

sf_count_t Length(void* m) { return static_cast<sf_count_t>(static_cast<Memory*>(m)->bytes->size()); }
// A target outside 0..size returns -1 and leaves the cursor where it was; the end itself is
// allowed. In 1000 bytes, SEEK_END with -128 lands on 872.
sf_count_t Seek(sf_count_t offset, int whence, void* m) {
  auto* mem = static_cast<Memory*>(m);
  sf_count_t base = whence == SEEK_CUR ? mem->pos : whence == SEEK_END ? Length(m) : 0;
  sf_count_t to = base + offset;
  if (to < 0 || to > Length(m)) return -1;
  return mem->pos = to;
}
sf_count_t Read(void* out, sf_count_t count, void* m) {
  auto* mem = static_cast<Memory*>(m);
  // With 100 bytes left and 4096 asked for, this gives 100, and 0 on the next call, which marks
  // the end of the data.
  sf_count_t n = std::max<sf_count_t>(0, std::min(count, Length(m) - mem->pos));
  std::memcpy(out, mem->bytes->data() + mem->pos, static_cast<size_t>(n));
  mem->pos += n;
  return n;
}
sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
sf_count_t Tell(void* m) { return static_cast<Memory*>(m)->pos; }

std::string Sha256Hex(const std::string& bytes) {
  sha256_ctx ctx;
  sha256_init(&ctx);
  sha256_update(&ctx, bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
  uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&ctx, sizeof digest, digest);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (uint8_t b : digest) out += {hex[b >> 4], hex[b & 15]};
  return out;
}

std::string ReadBytes(const std::filesystem::path& file, double maxSeconds) {
  const std::string path = file.string();
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) throw ImportError(path + " is a folder, not an audio file");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ImportError("cannot read " + path + ": " + std::strerror(errno));
  auto size = std::filesystem::file_size(file, ec);
  if (ec) throw ImportError("cannot read " + path + ": " + ec.message());
  if (size == 0) throw ImportError(path + " is empty");
  // Uncompressed 32-bit 8-channel audio at 192 kHz is the most bytes a second can take.
  if (static_cast<double>(size) > maxSeconds * 192000.0 * 8 * 4 + (1 << 20))
    throw ImportError(path + " is too large to be a song we can import");
  std::ostringstream ss;
  ss << in.rdbuf();
  if (!in.good() && !in.eof()) throw ImportError("cannot read " + path);
  return ss.str();
}

std::string Tag(SNDFILE* f, int which) {
  const char* s = sf_get_string(f, which);
  return s ? s : "";
}

}  // namespace

DecodedAudio DecodeAudio(const std::filesystem::path& path, double maxSeconds, const ProgressSink& progress) {
  return DecodeAudioBytes(ReadBytes(path, maxSeconds), path.string(), maxSeconds, progress);
}

DecodedAudio DecodeAudioBytes(const std::string& bytes, const std::string& name, double maxSeconds, const ProgressSink& progress) {
  const std::string& path = name;
  if (bytes.empty()) throw ImportError(name + " is empty");
  // Declared ahead of closer so that it is destroyed after it: the handle keeps a pointer to it
  // until sf_close.
  Memory mem{&bytes};
  SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
  SF_INFO info{};
  SNDFILE* f = sf_open_virtual(&io, SFM_READ, &info, &mem);
  if (!f) throw ImportError(path + " is not an audio file we can read (Ogg Vorbis, FLAC, WAV or MP3): " + sf_strerror(nullptr));
  struct Closer {
    SNDFILE* f;
    ~Closer() { sf_close(f); }
  } closer{f};
  // Must come before the division by samplerate and the frame[0] access below, which need a rate
  // above zero and at least one channel.
  if (info.channels < 1 || info.samplerate < 8000 || info.samplerate > 192000)
    throw ImportError(path + ": unsupported format (" + std::to_string(info.channels) + " channels at " +
                      std::to_string(info.samplerate) + " Hz)");
  if (info.frames <= 0) throw ImportError(path + " holds no audio");
  double seconds = static_cast<double>(info.frames) / info.samplerate;
  if (seconds > maxSeconds)
    throw ImportError(path + " is " + std::to_string(static_cast<int>(seconds / 60)) + " minutes long; songs longer than " +
                      std::to_string(static_cast<int>(maxSeconds / 60)) + " minutes are not imported (setting importMaxSeconds)");

  DecodedAudio out;
  out.contentHash = Sha256Hex(bytes);
  out.title = Tag(f, SF_STR_TITLE);
  out.artist = Tag(f, SF_STR_ARTIST);
  // Container and codec must both match: FLAC or Opus inside Ogg does not count.
  out.isOggVorbis = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG && (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_VORBIS;
  out.channels = info.channels;
  if (out.isOggVorbis) out.oggBytes = bytes;
  out.pcm.sampleRate = info.samplerate;
  // The claimed frame count only sizes the allocation; the loop appends whatever arrives.
  out.pcm.left.reserve(static_cast<size_t>(info.frames));
  out.pcm.right.reserve(static_cast<size_t>(info.frames));
  const sf_count_t chunk = 16384;
  const size_t ch = static_cast<size_t>(info.channels);
  std::vector<float> buf(static_cast<size_t>(chunk) * ch);
  for (;;) {
    sf_count_t n = sf_readf_float(f, buf.data(), chunk);
    if (n <= 0) break;
    for (sf_count_t i = 0; i < n; ++i) {
      const float* frame = &buf[static_cast<size_t>(i) * ch];
      out.pcm.left.push_back(frame[0]);
      // Mono is copied to both sides; channels past the second are dropped, not mixed in.
      out.pcm.right.push_back(ch > 1 ? frame[1] : frame[0]);
    }
    if (progress) progress(Stage::Decode, std::min(1.0, static_cast<double>(out.pcm.Frames()) / static_cast<double>(info.frames)));
  }
  // The loop ends alike on end of data and on a decoding error, so the handle's error state tells
  // them apart.
  if (sf_error(f) != SF_ERR_NO_ERROR) throw ImportError(path + " is damaged or cut short: " + sf_strerror(f));
  // A claim of 200 s needs at least 179 s decoded; for claims of about 1.1 s or less the limit is
  // not above zero, so they pass.
  double got = out.pcm.Seconds();
  // Compressed formats only estimate their length; a real shortfall means the file was cut off.
  if (got < 0.9 * seconds - 1.0)
    throw ImportError(path + " is truncated: it ends after " + std::to_string(static_cast<int>(got)) + " s of " +
                      std::to_string(static_cast<int>(seconds)) + " s");
  if (progress) progress(Stage::Decode, 1);
  return out;
}

}  // namespace importer
