#pragma once
// CompressString: text stored compactly as Base64 of a 4-byte little-endian length and a gzip stream.
#include <string>
#include <string_view>

namespace game {

class CompressString {
 public:
  // "" on any failure.
  static std::string Compress(std::string_view text);
  // "" when the text is not Base64 or the stream is corrupt or shorter than its length says.
  static std::string Decompress(std::string_view compressedText);
};

}  // namespace game
