#pragma once
// PreferenceStore: the process-wide key-value store of the player's preferences (string, int and
// float entries). It runs on a backend: the data folder's SQLite file in the game, memory in
// tests and until something is opened. A write is durable once its Set call returns, except while
// writes are deferred (during a run): then they are kept in memory, read back from there, and
// reach the backend in one transaction when flushed.
#include <filesystem>
#include <memory>
#include <optional>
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
  // Writes out what is deferred; kept under this name for callers that ask for it.
  static void Save() { Flush(); }
  // Transactions written to the backend since start-up (for --stats).
  static long long commits();

  // While deferring, Set and Delete calls are kept in memory (and read back from there); turning
  // it off flushes them. Flush writes them in one transaction and returns whether they are stored
  // (a write is durable once a Flush that covers it returns true); FlushIfDue flushes only when at
  // least interval seconds have passed since the last flush.
  static void DeferWrites(bool defer);
  static bool writesDeferred();
  static bool Flush();
  static void FlushIfDue(double nowSeconds, double interval = 1.0);

 private:
  static PreferenceBackend& Backend();
  static std::optional<std::string> Read(std::string_view key);
};

}  // namespace engine
