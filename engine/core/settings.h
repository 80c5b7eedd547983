#pragma once
// Settings: build configuration values (keys, addresses, seeds), never hard-coded in code.
// Read from the shipped resources' settings.json, then overridden by the data folder's
// settings.json, then by environment variables TEMPOTRAIL_<KEY> (key in upper snake case:
// "randomSeed" -> TEMPOTRAIL_RANDOM_SEED; an empty variable overrides nothing), then by Set (the
// command line). A value must read as the kind of the shipped one (number, true/false).
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Settings {
 public:
  enum class Kind { Text, Number, Integer, Boolean };

  // Reloads from the given files (either may be missing) and the environment. Returns "" or the
  // first value that does not read as its kind, as a message naming the setting.
  static std::string Load(const std::filesystem::path& shippedFile, const std::filesystem::path& dataFile);
  // "" when the setting is unset or reads as kind, else the message naming it.
  static std::string Check(std::string_view key, Kind kind);
  static void Set(std::string_view key, std::string value);
  static void Clear();

  static std::optional<std::string> String(std::string_view key);
  static std::optional<long long> Integer(std::string_view key);
  static std::optional<double> Number(std::string_view key);
  static std::string EnvironmentName(std::string_view key);

 private:
  static std::map<std::string, std::string, std::less<>>& Values();
};

}  // namespace engine
