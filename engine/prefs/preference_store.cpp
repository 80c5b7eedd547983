#include "engine/prefs/preference_store.h"

#include <charconv>
#include <system_error>

#include "engine/core/log.h"
#include "engine/prefs/memory_preference_backend.h"
#include "engine/prefs/sqlite_preference_backend.h"

namespace engine {

namespace {
std::unique_ptr<PreferenceBackend> g_backend;
long long g_commits = 0;

bool Counted(bool stored) {
  g_commits += stored ? 1 : 0;
  return stored;
}
}  // namespace

PreferenceBackend& PreferenceStore::Backend() {
  if (!g_backend) g_backend = std::make_unique<MemoryPreferenceBackend>();
  return *g_backend;
}

bool PreferenceStore::Open(const std::filesystem::path& file) {
  g_backend.reset();
  std::string error;
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    error = "cannot create its folder: " + ec.message();
  } else if (auto backend = SqlitePreferenceBackend::Open(file, error)) {
    g_backend = std::move(backend);
    return true;
  }
  Log::Error("PreferenceStore: cannot use " + file.string() + " (" + error +
             "); the file is left as it is and preferences are kept in memory for this session");
  g_backend = std::make_unique<MemoryPreferenceBackend>();
  return false;
}

void PreferenceStore::OpenInMemory() { g_backend = std::make_unique<MemoryPreferenceBackend>(); }
void PreferenceStore::Use(std::unique_ptr<PreferenceBackend> backend) { g_backend = std::move(backend); }
void PreferenceStore::Close() { g_backend.reset(); }
bool PreferenceStore::persistent() { return Backend().persistent(); }

bool PreferenceStore::HasKey(std::string_view key) { return Backend().Get(key).has_value(); }
void PreferenceStore::DeleteKey(std::string_view key) { Counted(Backend().Delete(key)); }
void PreferenceStore::DeleteAll() { Counted(Backend().DeleteAll()); }
long long PreferenceStore::commits() { return g_commits; }

bool PreferenceStore::SetString(std::string_view key, std::string_view value) { return Counted(Backend().Set(key, value)); }

// Numbers are stored as text in the C++ library's locale-independent forms (shortest round trip
// for floats), so a store written anywhere reads back the same everywhere.
bool PreferenceStore::SetInt(std::string_view key, int value) {
  char buffer[16];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return Counted(Backend().Set(key, std::string_view(buffer, static_cast<size_t>(result.ptr - buffer))));
}

bool PreferenceStore::SetFloat(std::string_view key, float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return Counted(Backend().Set(key, std::string_view(buffer, static_cast<size_t>(result.ptr - buffer))));
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
  auto value = Backend().Get(key);
  return value ? std::move(*value) : std::string(defaultValue);
}

namespace {
template <class T>
T ParseWhole(const std::optional<std::string>& text, T fallback) {
  if (!text) return fallback;
  T value{};
  auto [ptr, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (text->empty() || ec != std::errc() || ptr != text->data() + text->size()) return fallback;
  return value;
}
}  // namespace

int PreferenceStore::GetInt(std::string_view key, int defaultValue) {
  return ParseWhole<int>(Backend().Get(key), defaultValue);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) {
  return ParseWhole<float>(Backend().Get(key), defaultValue);
}

}  // namespace engine
