/*
 * Keeps the entries in the kv table of an SQLite file. Open checks the file first, then switches
 * it to a write-ahead log, creates the table and prepares the statements that the other methods
 * reuse. Writes pass through Run, which steps a statement and readies it for its next use; Apply
 * puts the same writes between BEGIN and COMMIT.
 */
#include "engine/prefs/sqlite_preference_backend.h"

#include <sqlite3.h>

#include "engine/core/log.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/browser_page.h"
#endif

namespace engine {

namespace {

// The first row's first column of a statement, as text ("" when it has none).
bool QueryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
  int rc = sqlite3_step(statement);
  out.clear();
  if (rc == SQLITE_ROW) {
    if (const unsigned char* text = sqlite3_column_text(statement, 0))
      out.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
  }
  sqlite3_finalize(statement);
  return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

}  // namespace

std::unique_ptr<SqlitePreferenceBackend> SqlitePreferenceBackend::Open(const std::filesystem::path& file,
                                                                      std::string& error) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open usually still yields a handle that must be closed. The message is copied first
    // because it belongs to that handle.
    error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    return nullptr;
  }
  // The backend now owns db, so the returns below close it.
  std::unique_ptr<SqlitePreferenceBackend> backend(new SqlitePreferenceBackend(db));
  // Another copy of the game may hold the file for a moment.
  sqlite3_busy_timeout(db, 2000);

  // Check before anything writes: a damaged file must stay as it is so the player's data can
  // still be recovered from it.
  std::string check;
  if (!QueryText(db, "PRAGMA quick_check", check)) {
    error = sqlite3_errmsg(db);
    return nullptr;
  }
  if (check != "ok") {
    error = "integrity check failed: " + check;
    return nullptr;
  }
  // A table of another shape means the file is not ours to convert.
  std::string tables;
  if (!QueryText(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'kv'", tables)) {
    error = sqlite3_errmsg(db);
    return nullptr;
  }
  // "0" means there is no table yet, and it is created below. Otherwise this query fails unless kv
  // has columns k and v; LIMIT 0 keeps it from returning entries.
  if (tables != "0" && !QueryText(db, "SELECT k, v FROM kv LIMIT 0", check)) {
    error = std::string("unexpected kv table: ") + sqlite3_errmsg(db);
    return nullptr;
  }
  std::string mode;
  if (!QueryText(db, "PRAGMA journal_mode=WAL", mode) || mode != "wal") {
    error = mode.empty() ? sqlite3_errmsg(db) : "cannot use a write-ahead log (journal mode " + mode + ")";
    return nullptr;
  }
  std::string ignored;
  // With a write-ahead log, NORMAL keeps commits when the process is killed, though a power cut
  // may undo the latest ones. Prepare comes last since its statements need the table.
  if (!QueryText(db, "PRAGMA synchronous=NORMAL", ignored) ||
      sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS kv(k TEXT PRIMARY KEY, v TEXT) WITHOUT ROWID", nullptr, nullptr,
                   nullptr) != SQLITE_OK ||
      !backend->Prepare(error)) {
    if (error.empty()) error = sqlite3_errmsg(db);
    return nullptr;
  }
  return backend;
}

bool SqlitePreferenceBackend::Prepare(std::string& error) {
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&_get, "SELECT v FROM kv WHERE k = ?1"},
      {&_upsert, "INSERT INTO kv(k, v) VALUES(?1, ?2) ON CONFLICT(k) DO UPDATE SET v = excluded.v"},
      {&_delete, "DELETE FROM kv WHERE k = ?1"},
      {&_deleteAll, "DELETE FROM kv"},
      {&_begin, "BEGIN IMMEDIATE"},
      {&_commit, "COMMIT"},
      {&_rollback, "ROLLBACK"},
  };
  for (auto [statement, sql] : statements) {
    if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK) {
      error = sqlite3_errmsg(_db);
      return false;
    }
  }
  return true;
}

SqlitePreferenceBackend::~SqlitePreferenceBackend() {
  // Statements are finalized before closing, since close_v2 keeps the connection alive while some
  // remain. Null ones, left when Open stopped early, are ignored.
  for (sqlite3_stmt* statement : {_get, _upsert, _delete, _deleteAll, _begin, _commit, _rollback})
    sqlite3_finalize(statement);
  sqlite3_close_v2(_db);
#ifdef __EMSCRIPTEN__
  web::PersistSoon();  // closing folds the log into the file and removes it
#endif
}

bool SqlitePreferenceBackend::Run(sqlite3_stmt* statement, const char* what, std::string_view key) {
  int rc = sqlite3_step(statement);
  // Reset ends the statement's hold on the database, and clearing the bindings drops the pointers
  // to the caller's text. key only serves the log message.
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (rc == SQLITE_DONE) {
#ifdef __EMSCRIPTEN__
    // A write outside a transaction, or a transaction's end: the browser saves it from here.
    if (sqlite3_get_autocommit(_db)) web::PersistSoon();
#endif
    return true;
  }
  Log::Error("PreferenceStore: " + std::string(what) + " '" + std::string(key) + "' failed: " + sqlite3_errmsg(_db));
  return false;
}

namespace {
// An empty view may have no data pointer, which SQLite would store as NULL rather than "".
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // SQLITE_STATIC makes SQLite use the text in place, so it must stay valid until Run or Get
  // clears the bindings.
  sqlite3_bind_text(statement, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC);
}
}  // namespace

std::optional<std::string> SqlitePreferenceBackend::Get(std::string_view key) {
  BindText(_get, 1, key);
  int rc = sqlite3_step(_get);
  std::optional<std::string> value;
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(_get, 0);
    value.emplace();
    // Copied before the reset, which makes the column's pointer invalid. A NULL value reads as an
    // empty string, which differs from no entry.
    if (text) value->assign(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(_get, 0)));
  } else if (rc != SQLITE_DONE) {
    Log::Error("PreferenceStore: reading '" + std::string(key) + "' failed: " + sqlite3_errmsg(_db));
  }
  sqlite3_reset(_get);
  sqlite3_clear_bindings(_get);
  return value;
}

bool SqlitePreferenceBackend::Set(std::string_view key, std::string_view value) {
  BindText(_upsert, 1, key);
  BindText(_upsert, 2, value);
  return Run(_upsert, "writing", key);
}

bool SqlitePreferenceBackend::Delete(std::string_view key) {
  BindText(_delete, 1, key);
  // A key without an entry deletes zero rows, which also counts as success.
  return Run(_delete, "deleting", key);
}

bool SqlitePreferenceBackend::DeleteAll() { return Run(_deleteAll, "deleting", "every entry"); }

bool SqlitePreferenceBackend::Apply(const std::vector<Write>& writes) {
  if (writes.empty()) return true;
  // BEGIN IMMEDIATE asks for the write lock at the start, so a file held by another process is
  // noticed here and not midway through the batch.
  if (!Run(_begin, "starting a batch of", "writes")) return false;
  for (const auto& [key, value] : writes) {
    const bool done = value ? Set(key, *value) : Delete(key);
    if (!done) {
      // One failed write undoes the earlier ones: if the third of five fails, the first two are
      // taken back and the last two are not tried.
      Run(_rollback, "rolling back", "a batch of writes");
      return false;
    }
  }
  return Run(_commit, "committing", "a batch of writes");
}

}  // namespace engine
