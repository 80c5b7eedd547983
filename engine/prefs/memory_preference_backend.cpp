/*
 * Keeps the entries in a sorted map in memory and answers from it. Writes and deletions report
 * success, deleting a missing key included. Lookups take the string_view as it is; a std::string
 * key is built only for a new entry.
 */
#include "engine/prefs/memory_preference_backend.h"

namespace engine {

std::optional<std::string> MemoryPreferenceBackend::Get(std::string_view key) {
  auto it = _entries.find(key);
  if (it == _entries.end()) return std::nullopt;
  return it->second;
}

bool MemoryPreferenceBackend::Set(std::string_view key, std::string_view value) {
  auto it = _entries.find(key);
  if (it == _entries.end())
    _entries.emplace(std::string(key), std::string(value));
  else
    it->second.assign(value);
  return true;
}

bool MemoryPreferenceBackend::Delete(std::string_view key) {
  if (auto it = _entries.find(key); it != _entries.end()) _entries.erase(it);
  return true;
}

bool MemoryPreferenceBackend::DeleteAll() {
  _entries.clear();
  return true;
}

}  // namespace engine
