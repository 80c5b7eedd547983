#pragma once
// KivJSonHelper: arrays of records as JSON, in the wrapper form {"items": [...]}.
// The templates are defined in json_helper_impl.h: include it in the .cpp that converts, next to
// the to_json/from_json of the record type, so this header stays free of the JSON library.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class KivJSonHelper {
 public:
  // The array under "items"; none when the text is not JSON, has no "items" array, or an item
  // does not convert (a warning is logged for the last two).
  template <class T>
  static std::optional<std::vector<T>> FromJson(std::string_view json);
  template <class T>
  static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false);

 private:
  // The parsed "items" array, or none.
  static bool ParseItems(std::string_view json, nlohmann::json& items);
  static std::string WriteItems(nlohmann::json&& items, bool prettyPrint);
  static void WarnConversion(const char* what);
};

}  // namespace game
