#pragma once
// Reading bytes as UTF-8 text the way the platform's decoder does: every ill-formed sequence becomes
// one U+FFFD, so decoded text is always valid UTF-8 (JSON output and fonts rely on it).
#include <string>
#include <string_view>

namespace game {

std::string DecodeUtf8Lossy(std::string_view bytes);

}  // namespace game
