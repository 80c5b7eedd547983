/*
 * Holds settings as strings in one process-wide map and converts them to numbers only when they
 * are read. Load clears the map, merges the shipped file and then the data file, lays environment
 * variables over the keys present, and checks the results against the kinds seen in the shipped
 * file. String also consults the environment for keys the map lacks. Set writes straight into the
 * map, so it has to follow Load to survive.
 */
#include "engine/core/settings.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {

// The transparent comparator std::less<> lets find take a string_view without building a string.
std::map<std::string, std::string, std::less<>>& Settings::Values() {
  static std::map<std::string, std::string, std::less<>> values;
  return values;
}

namespace {

using Kinds = std::map<std::string, Settings::Kind, std::less<>>;

// Unset and empty variables alike leave the files' value alone.
const char* Environment(std::string_view key) {
  const char* env = std::getenv(Settings::EnvironmentName(key).c_str());
  return env && *env ? env : nullptr;
}

template <class T>
bool ReadsAs(const std::string& s, T& v) {
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole string must be consumed: "12" reads as a number, "12px" does not. from_chars also
  // ignores the locale, so the decimal separator is a point everywhere.
  return !s.empty() && ec == std::errc() && ptr == s.data() + s.size();
}

bool ReadsAs(const std::string& s, Settings::Kind kind) {
  double d = 0;
  long long i = 0;
  switch (kind) {
    case Settings::Kind::Number: return ReadsAs(s, d);
    case Settings::Kind::Integer: return ReadsAs(s, i);
    case Settings::Kind::Boolean: return s == "true" || s == "false";
    case Settings::Kind::Text: return true;
  }
  return true;
}

const char* KindName(Settings::Kind kind) {
  switch (kind) {
    case Settings::Kind::Number: return "a number";
    case Settings::Kind::Integer: return "a whole number";
    case Settings::Kind::Boolean: return "true or false";
    case Settings::Kind::Text: return "text";
  }
  return "text";
}

Settings::Kind KindOf(const nlohmann::json& value) {
  if (value.is_boolean()) return Settings::Kind::Boolean;
  // Whole JSON numbers count as Number too, so a shipped 3 may be overridden by 1.5. Strings,
  // arrays and objects become Text, which accepts any override.
  if (value.is_number()) return Settings::Kind::Number;
  return Settings::Kind::Text;
}

// Later files win key by key, and a null removes the key, so the data file can unset a shipped
// value. Values other than strings are kept as their JSON text, for example true as "true". Only
// the shipped file is given kinds to fill in.
void MergeFile(const std::filesystem::path& file, std::map<std::string, std::string, std::less<>>& into,
               Kinds* kinds) {
  auto text = ReadTextFile(file);
  if (!text) return;
  nlohmann::json j = ParseJson(*text);
  if (j.is_discarded() || !j.is_object()) {
    Log::Error("Settings: " + file.string() + " is not a JSON object (or nests too deeply); ignored");
    return;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (kinds && !it.value().is_null()) (*kinds)[it.key()] = KindOf(it.value());
    if (it.value().is_null())
      into.erase(it.key());
    else
      into[it.key()] = it.value().is_string() ? it.value().get<std::string>() : it.value().dump();
  }
}

}  // namespace

std::string Settings::EnvironmentName(std::string_view key) {
  std::string env = "TEMPOTRAIL_";
  for (size_t i = 0; i < key.size(); ++i) {
    char c = key[i];
    // Each capital after the first character gets its own underscore, so "dataURL" becomes
    // TEMPOTRAIL_DATA_U_R_L.
    if (std::isupper(static_cast<unsigned char>(c)) && i > 0) env += '_';
    env += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return env;
}

std::string Settings::Load(const std::filesystem::path& shippedFile, const std::filesystem::path& dataFile) {
  auto& values = Values();
  values.clear();
  Kinds kinds;
  MergeFile(shippedFile, values, &kinds);
  if (!dataFile.empty()) MergeFile(dataFile, values, nullptr);
  for (auto& [key, value] : values)
    if (const char* env = Environment(key)) value = env;
  // Kinds are walked in key order, so the first problem is the alphabetically first one. The
  // merged values stay in place even when a problem is returned.
  for (const auto& [key, kind] : kinds)
    if (std::string problem = Check(key, kind); !problem.empty()) return problem;
  return "";
}

std::string Settings::Check(std::string_view key, Kind kind) {
  // Going through String means a key given only by the environment is checked as well.
  auto value = String(key);
  if (!value || ReadsAs(*value, kind)) return "";
  return "the setting \"" + std::string(key) + "\" (" + EnvironmentName(key) + ") must be " + KindName(kind) +
         ", not '" + *value + "'";
}

// Stored without a kind check; callers that need one run Check afterwards. The map is searched
// before the environment, so this value wins.
void Settings::Set(std::string_view key, std::string value) { Values()[std::string(key)] = std::move(value); }

void Settings::Clear() { Values().clear(); }

std::optional<std::string> Settings::String(std::string_view key) {
  auto& values = Values();
  if (auto it = values.find(key); it != values.end()) return it->second;
  if (const char* env = Environment(key)) return std::string(env);
  return std::nullopt;
}

// Unset and unreadable both give nullopt. "1e3" is unreadable here, though Number reads it as
// 1000.
std::optional<long long> Settings::Integer(std::string_view key) {
  auto s = String(key);
  if (!s) return std::nullopt;
  long long v = 0;
  if (!ReadsAs(*s, v)) return std::nullopt;
  return v;
}

std::optional<double> Settings::Number(std::string_view key) {
  auto s = String(key);
  if (!s) return std::nullopt;
  double v = 0;
  if (!ReadsAs(*s, v)) return std::nullopt;
  return v;
}

}  // namespace engine
