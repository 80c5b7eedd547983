#include "engine/core/settings.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {

std::map<std::string, std::string, std::less<>>& Settings::Values() {
  static std::map<std::string, std::string, std::less<>> values;
  return values;
}

static void MergeFile(const std::filesystem::path& file, std::map<std::string, std::string, std::less<>>& into) {
  auto text = ReadTextFile(file);
  if (!text) return;
  nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::Error("Settings: " + file.string() + " is not a JSON object; ignored");
    return;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.value().is_null())
      into.erase(it.key());
    else
      into[it.key()] = it.value().is_string() ? it.value().get<std::string>() : it.value().dump();
  }
}

std::string Settings::EnvironmentName(std::string_view key) {
  std::string env = "TEMPOTRAIL_";
  for (size_t i = 0; i < key.size(); ++i) {
    char c = key[i];
    if (std::isupper(static_cast<unsigned char>(c)) && i > 0) env += '_';
    env += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return env;
}

void Settings::Load(const std::filesystem::path& shippedFile, const std::filesystem::path& dataFile) {
  auto& values = Values();
  values.clear();
  MergeFile(shippedFile, values);
  if (!dataFile.empty()) MergeFile(dataFile, values);
  for (auto& [key, value] : values)
    if (const char* env = std::getenv(EnvironmentName(key).c_str())) value = env;
}

void Settings::Set(std::string_view key, std::string value) { Values()[std::string(key)] = std::move(value); }

void Settings::Clear() { Values().clear(); }

std::optional<std::string> Settings::String(std::string_view key) {
  auto& values = Values();
  if (auto it = values.find(key); it != values.end()) return it->second;
  if (const char* env = std::getenv(EnvironmentName(key).c_str())) return std::string(env);
  return std::nullopt;
}

std::optional<long long> Settings::Integer(std::string_view key) {
  auto s = String(key);
  if (!s) return std::nullopt;
  long long v = 0;
  auto [ptr, ec] = std::from_chars(s->data(), s->data() + s->size(), v);
  if (ec != std::errc() || ptr != s->data() + s->size()) return std::nullopt;
  return v;
}

std::optional<double> Settings::Number(std::string_view key) {
  auto s = String(key);
  if (!s) return std::nullopt;
  double v = 0;
  auto [ptr, ec] = std::from_chars(s->data(), s->data() + s->size(), v);
  if (ec != std::errc() || ptr != s->data() + s->size()) return std::nullopt;
  return v;
}

}  // namespace engine
