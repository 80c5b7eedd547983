#include "engine/core/json_text.h"

namespace engine {

nlohmann::json ParseJson(std::string_view text, int maxDepth) {
  bool tooDeep = false;
  // Past the limit every value is dropped as it is read, so a deep text costs no memory either.
  auto bound = [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    if (depth > maxDepth) tooDeep = true;
    return !tooDeep;
  };
  nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), bound, false);
  if (tooDeep) return nlohmann::json(nlohmann::json::value_t::discarded);
  return j;
}

}  // namespace engine
