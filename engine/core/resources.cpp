/*
 * Reads JSON data assets and plain text from beneath one process-wide root folder. ForEachAsset
 * and ForAssetAt turn a relative name into files and hand each to VisitAsset, which parses it,
 * compares its "type" and calls back with the JSON. Relative names pass IsInsideRoot before they
 * are joined to the root, so SetRoot must come before the first lookup.
 */
#include "engine/core/resources.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/json_text.h"
#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
fs::path& Root() {
  static fs::path root;
  return root;
}

// Resource names are ours, but keep them inside the root all the same.
bool IsInsideRoot(std::string_view name) {
  // The test is on the text alone: "a/../b" is refused although it would stay inside, and an empty
  // name passes as the root itself.
  fs::path p(name);
  if (p.is_absolute()) return false;
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

void VisitAsset(const fs::path& file, std::string_view type, const std::function<void(const nlohmann::json&)>& fn) {
  auto text = ReadTextFile(file);
  if (!text) return;
  nlohmann::json j = ParseJson(*text);
  if (j.is_discarded() || !j.is_object()) {
    Log::Error("Resources: " + file.string() + " is not a JSON object");
    return;
  }
  auto it = j.find("type");
  if (it == j.end() || !it->is_string() || it->get<std::string>() != type) return;
  // A throw from the callback is logged here, so one malformed asset does not end a whole
  // ForEachAsset pass.
  try {
    fn(j);
  } catch (const std::exception& e) {
    Log::Error("Resources: " + file.string() + ": " + e.what());
  }
}
}  // namespace

std::optional<std::string> ReadTextFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void Resources::SetRoot(fs::path root) { Root() = std::move(root); }
const fs::path& Resources::root() { return Root(); }

void Resources::ForEachAsset(std::string_view folder, std::string_view type,
                             const std::function<void(const nlohmann::json&)>& fn) {
  if (!IsInsideRoot(folder)) return;
  fs::path dir = Root() / fs::path(folder);
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return;
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
  // Directory iteration has no specified order; sorting gives callers the same sequence on each
  // platform.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) VisitAsset(f, type, fn);
}

void Resources::ForAssetAt(std::string_view path, std::string_view type,
                           const std::function<void(const nlohmann::json&)>& fn) {
  if (!IsInsideRoot(path)) return;
  VisitAsset(Root() / (std::string(path) + ".json"), type, fn);
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
  if (!IsInsideRoot(name)) return std::nullopt;
  fs::path base = Root() / fs::path(name);
  std::error_code ec;
  if (fs::is_regular_file(base, ec)) return ReadTextFile(base);
  for (const char* ext : {".txt", ".json", ".bytes"}) {
    fs::path p = base;
    // Appends instead of replacing an extension, so "level.1" tries "level.1.txt", not
    // "level.txt".
    p += ext;
    if (fs::is_regular_file(p, ec)) return ReadTextFile(p);
  }
  return std::nullopt;
}

}  // namespace engine
