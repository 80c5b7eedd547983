#pragma once
// FileSystem: the two data folders (the player's persistent one and the shipped read-only one)
// and the few file operations the game needs. Every call reports failure instead of throwing.
#include <cstdint>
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
  // Reads a regular file of at most maxBytes; otherwise nullopt with why set ("is a folder", ...).
  // A FIFO or a device is refused before it is opened, so nothing blocks or reads for ever.
  static std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, uint64_t maxBytes,
                                                    std::string& why);

  // The hidden temporary that WriteAllBytes uses for path: ".NAME.tmpPID-N" in the same folder.
  static std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);
  // Makes a finished temporary durable and renames it over path. On failure (logged, or described
  // in error when given) the temporary stays where it is, for the caller to use or delete.
  static bool MoveIntoPlace(const std::filesystem::path& temporary, const std::filesystem::path& path,
                            std::string* error = nullptr);
  // Deletes the temporaries in folder left by processes that no longer run (a kill mid-write);
  // those of live processes stay. Returns how many went.
  static int RemoveStaleTemporaries(const std::filesystem::path& folder);
  // True when the file is gone afterwards (also when it never existed).
  static bool Delete(const std::filesystem::path& path);
  // Creates the folder and any missing parents; true when it exists afterwards.
  static bool CreateDirectory(const std::filesystem::path& path);
};

}  // namespace engine
