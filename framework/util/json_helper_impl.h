#pragma once
// Definitions of the KivJSonHelper templates; include only in .cpp files (pulls in the JSON library).
#include <exception>
#include <nlohmann/json.hpp>

#include "framework/util/json_helper.h"

namespace game {

template <class T>
std::optional<std::vector<T>> KivJSonHelper::FromJson(std::string_view json) {
  nlohmann::json items;
  if (!ParseItems(json, items)) return std::nullopt;
  try {
    return items.get<std::vector<T>>();
  } catch (const std::exception& e) {
    WarnConversion(e.what());
    return std::nullopt;
  }
}

template <class T>
std::string KivJSonHelper::ToJson(const std::vector<T>& array, bool prettyPrint) {
  return WriteItems(nlohmann::json(array), prettyPrint);
}

}  // namespace game
