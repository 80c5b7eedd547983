#pragma once
// ParseJson: nlohmann's parse for text from outside (data folder, downloads, shipped assets), with
// the nesting bounded. The parser itself copes with any depth, but dump() and the readers that walk
// a value recurse: a file nested a hundred thousand deep would overflow the stack there.
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

inline constexpr int kMaxJsonDepth = 64;

// A discarded value (is_discarded()) when the text is not JSON or nests deeper than maxDepth.
nlohmann::json ParseJson(std::string_view text, int maxDepth = kMaxJsonDepth);

}  // namespace engine
