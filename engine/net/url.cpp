#include "engine/net/url.h"

#include <cctype>
#include <cstring>

namespace engine {

namespace {
bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Unreserved and sub-delimiter characters plus the ones paths and queries use as separators.
bool IsLiteral(char c) {
  if (std::isalnum(static_cast<unsigned char>(c))) return true;
  return c != '\0' && std::strchr("-._~!$&'()*+,;=:@/?", c) != nullptr;
}
}  // namespace

std::string EscapeUrl(std::string_view url) {
  size_t start = 0;
  if (size_t scheme = url.find("://"); scheme != std::string_view::npos) {
    size_t pathStart = url.find('/', scheme + 3);
    start = pathStart == std::string_view::npos ? url.size() : pathStart;
  }
  std::string out(url.substr(0, start));
  static const char* kHex = "0123456789ABCDEF";
  for (size_t i = start; i < url.size(); ++i) {
    char c = url[i];
    if (c == '#') break;  // a fragment never goes to the server
    if (c == '%' && i + 2 < url.size() && IsHex(url[i + 1]) && IsHex(url[i + 2])) {
      out += c;
    } else if (IsLiteral(c)) {
      out += c;
    } else {
      auto b = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}

}  // namespace engine
