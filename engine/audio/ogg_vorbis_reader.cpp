/*
 * Opens an Ogg Vorbis stream held in memory and decodes it to interleaved floats through
 * libvorbisfile. Open runs its checks from cheap to costly: CheckOggCodec looks at the first page,
 * HeadersFit walks the first two header packets with libogg, and only then does libvorbisfile
 * parse the bytes through the Memory callbacks. Format and length are checked last, before a
 * reader is made. Read and Seek then share the decoder position kept in State.
 */
#include "engine/audio/ogg_vorbis_reader.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

constexpr std::string_view kDamaged = "damaged Ogg Vorbis stream";

uint32_t Le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// The comment header is a vendor string and a list of comments, each behind a 32-bit length.
// Every length must fit in what is left of the packet.
bool CommentHeaderFits(const ogg_packet& p) {
  const auto* b = p.packet;
  const size_t size = static_cast<size_t>(p.bytes);
  // The least that can follow the 7-byte packet type and magic is two 32-bit numbers, the vendor
  // length and the comment count.
  if (size < 7 + 8 || b[0] != 3 || std::memcmp(b + 1, "vorbis", 6) != 0) return false;
  size_t at = 7;
  auto take = [&](size_t n) {
    // Compared with what is left rather than as at + n, which a huge n could overflow.
    if (n > size - at) return false;
    at += n;
    return true;
  };
  const uint32_t vendor = Le32(b + at);
  if (!take(4) || !take(vendor) || size - at < 4) return false;
  const uint32_t count = Le32(b + at);
  at += 4;
  // A comment takes at least its 4-byte length, so with 1000 bytes left a count above 250 is
  // refused before the loop.
  if (count > (size - at) / 4) return false;
  for (uint32_t i = 0; i < count; ++i) {
    if (size - at < 4) return false;
    const uint32_t length = Le32(b + at);
    at += 4;
    if (!take(length)) return false;
  }
  return true;
}

// Walks the pages of the stream that the first page begins, up to its comment header, and checks
// the identification and comment headers. Reads at most the bytes there are.
bool HeadersFit(std::string_view bytes) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  ogg_stream_state stream;
  // stream is initialised only once a page gives its serial number; the flag keeps the cleanup
  // from clearing it before that.
  bool haveStream = false;
  int packets = 0;
  bool ok = true;
  size_t fed = 0;
  while (ok && packets < 2) {
    ogg_page page;
    const int got = ogg_sync_pageout(&sync, &page);
    if (got == 0) {
      // Zero means libogg wants more data, so with all bytes fed the headers can't be completed
      // and packets stays below 2.
      if (fed == bytes.size()) break;  // ran out before the headers ended
      const size_t n = std::min<size_t>(bytes.size() - fed, 1 << 16);
      char* buffer = ogg_sync_buffer(&sync, static_cast<long>(n));
      if (!buffer) break;
      std::memcpy(buffer, bytes.data() + fed, n);
      ogg_sync_wrote(&sync, static_cast<long>(n));
      fed += n;
      continue;
    }
    if (got < 0) continue;  // skipped garbage between pages
    if (!haveStream) {
      ogg_stream_init(&stream, ogg_page_serialno(&page));
      haveStream = true;
    }
    if (ogg_page_serialno(&page) != stream.serialno) continue;  // another multiplexed stream
    if (ogg_stream_pagein(&stream, &page) != 0) {
      ok = false;
      break;
    }
    ogg_packet packet;
    int out;
    // A header may span several pages: packetout gives 0 until the packet is whole, and the outer
    // loop brings the next page.
    while (ok && packets < 2 && (out = ogg_stream_packetout(&stream, &packet)) != 0) {
      if (out < 0) {
        ok = false;
      } else if (packets++ == 0) {
        // A Vorbis identification header is 30 bytes long: type 1, the magic and 23 bytes of
        // fields.
        ok = packet.bytes >= 30 && packet.packet[0] == 1 && std::memcmp(packet.packet + 1, "vorbis", 6) == 0;
      } else {
        ok = CommentHeaderFits(packet);
      }
    }
  }
  if (haveStream) ogg_stream_clear(&stream);
  ogg_sync_clear(&sync);
  return ok && packets == 2;
}

struct Memory {
  std::string_view bytes;
  size_t pos = 0;
};

size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
  auto* m = static_cast<Memory*>(source);
  if (size == 0) return 0;
  // Only whole items are copied, as with fread: 10 bytes left and size 4 give 2 items. At the end
  // the result is 0.
  const size_t n = std::min(count, (m->bytes.size() - m->pos) / size);
  std::memcpy(out, m->bytes.data() + m->pos, n * size);
  m->pos += n * size;
  return n;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* m = static_cast<Memory*>(source);
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->pos)
                                                                 : static_cast<ogg_int64_t>(m->bytes.size());
  const ogg_int64_t to = base + offset;
  // The end itself is a valid position; libvorbisfile seeks there to learn the stream's size.
  if (to < 0 || to > static_cast<ogg_int64_t>(m->bytes.size())) return -1;
  m->pos = static_cast<size_t>(to);
  return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<Memory*>(source)->pos); }

}  // namespace

// Lives on the heap because libvorbisfile keeps the address of memory; moving the unique_ptr
// leaves that address unchanged.
struct OggVorbisReader::State {
  Memory memory;
  OggVorbis_File file{};
  ~State() { ov_clear(&file); }  // safe after a failed open too: that leaves the file cleared
};

std::string CheckOggCodec(std::string_view bytes) {
  // A first page: 27 bytes of header, the segment table, then the first packet.
  if (bytes.size() < 27 || bytes.substr(0, 4) != "OggS") return "not an Ogg stream";
  // Byte 26 is the number of one-byte segment table entries, so with 1 segment the first packet
  // starts at byte 28. The min below keeps substr in range when the page is cut short.
  const auto segments = static_cast<unsigned char>(bytes[26]);
  const std::string_view body = bytes.substr(std::min(bytes.size(), size_t{27} + segments));
  auto startsWith = [&](std::string_view magic) { return body.substr(0, magic.size()) == magic; };
  if (startsWith("\x01vorbis")) return {};
  if (startsWith("OpusHead")) return "not supported: Opus";
  if (startsWith("\x7f" "FLAC")) return "not supported: FLAC in Ogg";
  if (startsWith("Speex   ")) return "not supported: Speex";
  if (body.size() < 7) return std::string(kDamaged);
  return "not an Ogg Vorbis stream";
}

OggVorbisReader::OggVorbisReader(std::unique_ptr<State> state) : _state(std::move(state)) {}
OggVorbisReader::~OggVorbisReader() = default;

std::unique_ptr<OggVorbisReader> OggVorbisReader::Open(std::string_view bytes, std::string& error) {
  if (std::string codec = CheckOggCodec(bytes); !codec.empty()) {
    error = codec;
    return nullptr;
  }
  if (!HeadersFit(bytes)) {
    error = std::string(kDamaged) + " (its headers do not fit in it)";
    return nullptr;
  }
  auto state = std::make_unique<State>();
  state->memory.bytes = bytes;
  // No close callback: the bytes belong to the caller.
  const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
  if (const int code = ov_open_callbacks(&state->memory, &state->file, nullptr, 0, callbacks); code != 0) {
    error = std::string(kDamaged) + " (code " + std::to_string(code) + ")";
    return nullptr;
  }
  OggVorbis_File& vf = state->file;
  const vorbis_info* info = ov_info(&vf, 0);
  if (!info || info->channels < 1 || info->channels > kMaxChannels || info->rate < 1000 || info->rate > 384000) {
    error = "unsupported Ogg Vorbis format";
    return nullptr;
  }
  // Read lays out samples with one channel count, and the reader reports one sample rate, so all
  // links of a chained file must match the first.
  for (long link = 1; link < ov_streams(&vf); ++link) {
    const vorbis_info* other = ov_info(&vf, static_cast<int>(link));
    if (!other || other->channels != info->channels || other->rate != info->rate) {
      error = "not supported: chained Ogg Vorbis streams of different formats";
      return nullptr;
    }
  }
  const ogg_int64_t total = ov_pcm_total(&vf, -1);
  // Each audio packet takes at least a byte and yields at most half a long block.
  const auto longest = static_cast<int64_t>(vorbis_info_blocksize(const_cast<vorbis_info*>(info), 1)) / 2;
  // With a long block of 2048 a byte can stand for at most 1024 frames, so a 1000-byte stream may
  // claim no more than 1024000.
  if (total < 0 || total > static_cast<int64_t>(bytes.size()) * std::max<int64_t>(longest, 1)) {
    error = std::string(kDamaged) + " (its length does not fit in it)";
    return nullptr;
  }
  if (total > kMaxFrames) {
    error = "audio too long";
    return nullptr;
  }
  // info still points to valid data after this move, since the State it belongs to only changes
  // owner.
  std::unique_ptr<OggVorbisReader> reader(new OggVorbisReader(std::move(state)));
  reader->_sampleRate = static_cast<int>(info->rate);
  reader->_channels = info->channels;
  reader->_frames = total;
  return reader;
}

long OggVorbisReader::Read(float* out, long maxFrames, std::string& error) {
  // A hole (a lost page) is reported once and decoding goes on after it.
  for (int holes = 0; holes < 64; ++holes) {
    float** pcm = nullptr;
    int section = 0;
    const long n = ov_read_float(&_state->file, &pcm, static_cast<int>(std::min<long>(maxFrames, 1 << 20)), &section);
    // OV_HOLE is negative too, so it has to be tested before the general error below. After 64
    // holes in a row the loop gives up and reports damage.
    if (n == OV_HOLE) continue;
    if (n < 0) break;
    // libvorbisfile gives one array per channel; in stereo, frame 3 of channel 1 goes to out[7].
    // At the end of the stream n is 0 and nothing is written.
    for (long i = 0; i < n; ++i)
      for (int c = 0; c < _channels; ++c) out[i * _channels + c] = pcm[c][i];
    return n;
  }
  error = std::string(kDamaged);
  return -1;
}

bool OggVorbisReader::Seek(int64_t frame) {
  return ov_pcm_seek(&_state->file, std::clamp<int64_t>(frame, 0, _frames)) == 0;
}

}  // namespace engine
