#pragma once
// Settings: build configuration values (keys, addresses, seeds), never hard-coded in code.
// Read from the shipped resources' settings.json, then overridden by the data folder's
// settings.json, then by environment variables TEMPOTRAIL_<KEY> (key in upper snake case:
// "randomSeed" -> TEMPOTRAIL_RANDOM_SEED), then by Set (the command line).
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Settings {
 public:
  // Reloads from the given files (either may be missing) and the environment.
  static void Load(const std::filesystem::path& shippedFile, const std::filesystem::path& dataFile);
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
