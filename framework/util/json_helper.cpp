/*
 * Converts between JSON text and the array under its "items" key, for the templates that turn the
 * array into typed records and back. Reading reports failure by returning false, and writing
 * rebuilds the wrapper object.
 */
#include "framework/util/json_helper.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/json_text.h"
#include "engine/core/log.h"

namespace game {

bool KivJSonHelper::ParseItems(std::string_view json, nlohmann::json& items) {
  nlohmann::json root = engine::ParseJson(json);
  if (root.is_discarded()) {
    engine::Log::Warning("KivJSonHelper: the text is not JSON");
    return false;
  }
  if (!root.is_object()) return false;
  auto it = root.find("items");
  if (it == root.end() || !it->is_array()) return false;
  // The array is moved out of the parsed tree, which saves copying every record; on the failure
  // paths above, items is left as the caller passed it.
  items = std::move(*it);
  return true;
}

std::string KivJSonHelper::WriteItems(nlohmann::json&& items, bool prettyPrint) {
  // An indent of -1 below gives one compact line.
  nlohmann::json root = nlohmann::json::object();
  root["items"] = std::move(items);
  // Text that is not UTF-8 is written with replacement characters rather than failing.
  return root.dump(prettyPrint ? 4 : -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void KivJSonHelper::WarnConversion(const char* what) {
  engine::Log::Warning(std::string("KivJSonHelper: an item does not convert: ") + what);
}

}  // namespace game
