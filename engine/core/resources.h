#pragma once
// Resources: the game's built-in data assets (JSON files under the shipped resources folder).
//
// A data asset is a JSON object whose "type" names its class. A class T that loads as a data asset
// declares `static constexpr const char* kAssetType` and `static std::shared_ptr<T> FromJson(const
// nlohmann::json&)`. Folders are searched recursively, in path order.
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
 public:
  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& root();

  // Every asset of type T in folder ("" is the root), recursively.
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder = "") {
    std::vector<std::shared_ptr<T>> out;
    ForEachAsset(folder, T::kAssetType, [&](const nlohmann::json& j) {
      if (auto asset = T::FromJson(j)) out.push_back(std::move(asset));
    });
    return out;
  }
  // The asset of type T at path (relative to the root, without ".json"), or null.
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    std::shared_ptr<T> found;
    ForAssetAt(path, T::kAssetType, [&](const nlohmann::json& j) { found = T::FromJson(j); });
    return found;
  }
  // A text resource by name (relative path, with or without extension: .txt, .json, .bytes).
  static std::optional<std::string> LoadText(std::string_view name);

  static void ForEachAsset(std::string_view folder, std::string_view type,
                           const std::function<void(const nlohmann::json&)>& fn);
  static void ForAssetAt(std::string_view path, std::string_view type,
                         const std::function<void(const nlohmann::json&)>& fn);
};

// Reads a whole file; nullopt when it cannot be read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path);

}  // namespace engine
