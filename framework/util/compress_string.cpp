/*
 * Packs text into Base64 over a length and a gzip stream, and unpacks it again. Compress writes
 * the length in front, and Decompress uses it to size the output before inflating, then accepts
 * the result only if the stream ends at exactly that many bytes. Failures come back as an empty
 * string, which is also what a stored length of zero gives.
 */
#include "framework/util/compress_string.h"

#include <nettle/base64.h>
#include <zlib.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "framework/util/utf8.h"

namespace game {

namespace {
constexpr int kGzipWindowBits = 15 + 16;  // 15-bit window, gzip wrapper

std::string ToBase64(const std::vector<uint8_t>& bytes) {
  std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
  base64_encode_raw(out.data(), bytes.size(), bytes.data());
  return out;
}

bool FromBase64(std::string_view text, std::vector<uint8_t>& out) {
  base64_decode_ctx ctx;
  base64_decode_init(&ctx);
  // An upper bound for the decoded size; the decoder reports the real count in length, and the
  // last resize trims to it.
  out.resize(BASE64_DECODE_LENGTH(text.size()));
  size_t length = out.size();
  if (!base64_decode_update(&ctx, &length, out.data(), text.size(), text.data())) return false;
  // Fails when the text stops partway through a Base64 group.
  if (!base64_decode_final(&ctx)) return false;
  out.resize(length);
  return true;
}
}  // namespace

std::string CompressString::Compress(std::string_view text) {
  // Decompress reads the length back as a signed 32-bit number, so longer text could not be
  // restored.
  if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return "";
  z_stream z{};
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) return "";
  // deflateBound leaves room for the whole stream, which lets a single deflate call with Z_FINISH
  // complete it.
  std::vector<uint8_t> out(4 + deflateBound(&z, static_cast<uLong>(text.size())) + 32);
  auto n = static_cast<uint32_t>(text.size());
  // Low byte first whatever the machine's byte order: 300 is stored as 44, 1, 0, 0.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(n >> (8 * i));
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = out.data() + 4;
  z.avail_out = static_cast<uInt>(out.size() - 4);
  int ret = deflate(&z, Z_FINISH);
  size_t written = 4 + z.total_out;
  deflateEnd(&z);
  if (ret != Z_STREAM_END) return "";
  out.resize(written);
  return ToBase64(out);
}

std::string CompressString::Decompress(std::string_view compressedText) {
  std::vector<uint8_t> bytes;
  if (!FromBase64(compressedText, bytes) || bytes.size() < 4) return "";
  int32_t n = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                   static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
  // Deflate expands at most about 1032:1, so a larger length is a lie; refuse it before allocating.
  size_t streamSize = bytes.size() - 4;
  // For example, a 10-byte stream may claim at most 10 * 1032 + 64 = 10384 bytes.
  if (n < 0 || static_cast<uint64_t>(n) > static_cast<uint64_t>(streamSize) * 1032 + 64) return "";
  if (n == 0) return "";

  std::string out(static_cast<size_t>(n), '\0');
  z_stream z{};
  if (inflateInit2(&z, kGzipWindowBits) != Z_OK) return "";
  z.next_in = bytes.data() + 4;
  z.avail_in = static_cast<uInt>(streamSize);
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  // Inflate to the end of the stream, so its checksum is verified, and insist on exactly n bytes.
  unsigned char spare = 0;
  bool ok = false;
  while (true) {
    int ret = inflate(&z, Z_NO_FLUSH);
    if (ret == Z_STREAM_END) {
      ok = z.total_out == static_cast<uLong>(n);
      break;
    }
    // Corrupt data, or a truncated stream (Z_BUF_ERROR: no progress is possible).
    if (ret != Z_OK) break;
    if (z.avail_out == 0) {
      if (z.total_out > static_cast<uLong>(n)) break;  // longer than its length says
      // With the output full, one spare byte lets inflate go on to the trailer. If the stream
      // yields another text byte instead, total_out reaches n + 1 and the test above ends the loop
      // with ok still false.
      z.next_out = &spare;
      z.avail_out = 1;
    }
  }
  inflateEnd(&z);
  return ok ? DecodeUtf8Lossy(out) : "";
}

}  // namespace game
