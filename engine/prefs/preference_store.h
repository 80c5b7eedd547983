#pragma once
// PreferenceStore: the process-wide key-value store of the player's preferences (string, int and
// float entries). It runs on a backend: the data folder's SQLite file in the game, memory in
// tests and until something is opened. A write is durable once its Set call returns.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/preference_backend.h"

namespace engine {

class PreferenceStore {
 public:
  static constexpr const char* kFileName = "prefs.db";

  // Opens the preference file (creating it and its folder). When the file cannot be used it logs
  // an error, leaves the file untouched and runs on an empty in-memory store for the session;
  // returns whether the file is in use.
  static bool Open(const std::filesystem::path& file);
  static void OpenInMemory();
  static void Use(std::unique_ptr<PreferenceBackend> backend);
  // Closes the file; the store is empty and in memory afterwards.
  static void Close();
  static bool persistent();

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Each returns whether the value is stored.
  static bool SetString(std::string_view key, std::string_view value);
  static bool SetInt(std::string_view key, int value);
  static bool SetFloat(std::string_view key, float value);
  // The entry, or defaultValue when there is none; an entry that is not a number reads as
  // defaultValue for GetInt and GetFloat.
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  // Every write is already on disk; kept for callers that ask for it.
  static void Save() {}
  // Transactions written to the backend since start-up (for --stats).
  static long long commits();

 private:
  static PreferenceBackend& Backend();
};

}  // namespace engine
