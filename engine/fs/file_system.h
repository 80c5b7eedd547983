#pragma once
// FileSystem: the two data folders (the player's persistent one and the shipped read-only one)
// and the few file operations the game needs. Every call reports failure instead of throwing.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class FileSystem {
 public:
  // Set by the application at start-up (the data folder comes from --data-dir).
  static void SetPersistentDataPath(std::filesystem::path path);
  static void SetStreamingAssetsPath(std::filesystem::path path);
  static const std::filesystem::path& persistentDataPath();
  static const std::filesystem::path& streamingAssetsPath();

  static bool Exists(const std::filesystem::path& path);
  // Replaces path with bytes as one step: the bytes go to a temporary file in the same folder,
  // are flushed to disk, then renamed over path, so a crash leaves the old file or the new one.
  // A failure is logged, or, when error is given, described there instead.
  static bool WriteAllBytes(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);
  static std::optional<std::string> ReadAllBytes(const std::filesystem::path& path);
  // True when the file is gone afterwards (also when it never existed).
  static bool Delete(const std::filesystem::path& path);
  // Creates the folder and any missing parents; true when it exists afterwards.
  static bool CreateDirectory(const std::filesystem::path& path);
};

}  // namespace engine
