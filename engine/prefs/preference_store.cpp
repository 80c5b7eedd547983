/*
 * Stores preferences through one process-wide backend, with two maps in front of it. Read asks the
 * deferred writes, then the read cache, then the backend. Writes go straight to the backend or,
 * while deferring, into the pending map until Flush hands them over as one batch. The state is
 * shared by all callers and has no lock, so calls must not overlap between threads.
 */
#include "engine/prefs/preference_store.h"

#include <charconv>
#include <map>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/memory_preference_backend.h"
#include "engine/prefs/sqlite_preference_backend.h"

namespace engine {

namespace {
std::unique_ptr<PreferenceBackend> g_backend;
long long g_commits = 0;
// Deferred writes, the newest per key: a value, or none for a deletion.
bool g_deferring = false;
std::map<std::string, std::optional<std::string>, std::less<>> g_pending;
std::vector<PreferenceBackend::Write> g_batch;
double g_lastFlush = -1e300;
// What the backend last answered per key (none: no entry). Every write goes through this store,
// so an entry is dropped when its key is written; a read asked every frame then costs no query.
std::map<std::string, std::optional<std::string>, std::less<>> g_readCache;

void Forget(std::string_view key) {
  if (auto it = g_readCache.find(key); it != g_readCache.end()) g_readCache.erase(it);
}

// Only the last write per key remains: setting a key to 1, then to 2, then deleting it leaves one
// entry without a value. That entry is needed, because Flush must still delete the key in the
// backend. The true returned means kept in memory, not yet stored.
bool Defer(std::string_view key, std::optional<std::string_view> value) {
  auto it = g_pending.find(key);
  if (it == g_pending.end()) it = g_pending.emplace(std::string(key), std::nullopt).first;
  if (value)
    it->second.emplace(*value);
  else
    it->second.reset();
  return true;
}

// Counts successful backend writes; a flushed batch counts as one, whatever its size.
bool Counted(bool stored) {
  g_commits += stored ? 1 : 0;
  return stored;
}
}  // namespace

PreferenceBackend& PreferenceStore::Backend() {
  // Created on first use, so the store also works before Open and after Close.
  if (!g_backend) g_backend = std::make_unique<MemoryPreferenceBackend>();
  return *g_backend;
}

bool PreferenceStore::Open(const std::filesystem::path& file) {
  // Deferred writes were meant for the old backend, so they go out before it is closed.
  Flush();
  g_backend.reset();
  g_readCache.clear();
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

void PreferenceStore::OpenInMemory() {
  // Deferred writes are dropped here, not flushed, so they do not end up in the new backend.
  g_pending.clear();
  g_readCache.clear();
  g_backend = std::make_unique<MemoryPreferenceBackend>();
}
void PreferenceStore::Use(std::unique_ptr<PreferenceBackend> backend) {
  g_pending.clear();
  g_readCache.clear();
  g_backend = std::move(backend);
}
void PreferenceStore::Close() {
  Flush();
  g_deferring = false;
  g_backend.reset();
  g_readCache.clear();
}
bool PreferenceStore::persistent() { return Backend().persistent(); }

bool PreferenceStore::HasKey(std::string_view key) { return Read(key).has_value(); }
void PreferenceStore::DeleteKey(std::string_view key) {
  if (g_deferring) {
    Defer(key, std::nullopt);
    return;
  }
  Forget(key);
  Counted(Backend().Delete(key));
}
void PreferenceStore::DeleteAll() {
  // Takes effect at once even while deferring. The pending writes go too, or a later flush would
  // bring entries back.
  g_pending.clear();
  g_readCache.clear();
  Counted(Backend().DeleteAll());
}
long long PreferenceStore::commits() { return g_commits; }

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
  if (g_deferring) return Defer(key, value);
  Forget(key);
  return Counted(Backend().Set(key, value));
}

// Numbers are stored as text in the C++ library's locale-independent forms (shortest round trip
// for floats), so a store written anywhere reads back the same everywhere.
bool PreferenceStore::SetInt(std::string_view key, int value) {
  // Enough for the longest int, -2147483648 with 11 characters. to_chars adds no terminator, hence
  // the length taken from result.ptr.
  char buffer[16];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return SetString(key, std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

bool PreferenceStore::SetFloat(std::string_view key, float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return SetString(key, std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

std::optional<std::string> PreferenceStore::Read(std::string_view key) {
  // A pending deletion is found here as an empty optional and ends the search; going on could
  // return the old value still in the backend.
  if (auto it = g_pending.find(key); it != g_pending.end()) return it->second;
  if (auto it = g_readCache.find(key); it != g_readCache.end()) return it->second;
  auto value = Backend().Get(key);
  g_readCache.emplace(std::string(key), value);
  return value;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
  auto value = Read(key);
  return value ? std::move(*value) : std::string(defaultValue);
}

namespace {
// The whole text must be the number: "12" gives 12, while "12abc", "1.5" read as int and
// "3000000000" (beyond int's range) give the fallback.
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
  return ParseWhole<int>(Read(key), defaultValue);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) {
  return ParseWhole<float>(Read(key), defaultValue);
}

void PreferenceStore::DeferWrites(bool defer) {
  if (!defer) Flush();
  g_deferring = defer;
}

bool PreferenceStore::writesDeferred() { return g_deferring; }

bool PreferenceStore::Flush() {
  if (g_pending.empty()) return true;
  g_batch.clear();
  g_batch.reserve(g_pending.size());
  // Forgetting the key makes the next read fetch the stored value. The batch takes over the
  // values, and after a failure the loop below moves them back into the emptied g_pending.
  for (auto& [key, value] : g_pending) {
    Forget(key);
    g_batch.emplace_back(key, std::move(value));
  }
  g_pending.clear();
  if (Counted(Backend().Apply(g_batch))) return true;
  // Not stored: kept for reads (and the next flush) rather than dropped.
  for (auto& [key, value] : g_batch) g_pending.emplace(std::move(key), std::move(value));
  return false;
}

void PreferenceStore::FlushIfDue(double nowSeconds, double interval) {
  if (g_pending.empty() || nowSeconds - g_lastFlush < interval) return;
  // Set before flushing, so a failed flush is retried after the interval rather than on the next
  // call. With an interval of 1, a flush at 10.0 holds back a call at 10.5 and lets one at 11.0
  // through. The start value -1e300 makes the first call due.
  g_lastFlush = nowSeconds;
  Flush();
}

}  // namespace engine
