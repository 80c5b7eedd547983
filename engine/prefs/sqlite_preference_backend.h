#pragma once
// SqlitePreferenceBackend: preferences in an SQLite file, one table kv(k, v). Each write is its own
// transaction in WAL mode with synchronous=NORMAL, so a value is durable against a crash of the
// process as soon as Set returns.
#include <filesystem>
#include <memory>

#include "engine/prefs/preference_backend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePreferenceBackend final : public PreferenceBackend {
 public:
  // Opens (or creates) the file and checks it. Null with a reason in error when the file cannot
  // be used; a file that is not a healthy preference database is left exactly as it was.
  static std::unique_ptr<SqlitePreferenceBackend> Open(const std::filesystem::path& file, std::string& error);
  ~SqlitePreferenceBackend() override;

  std::optional<std::string> Get(std::string_view key) override;
  bool Set(std::string_view key, std::string_view value) override;
  bool Delete(std::string_view key) override;
  bool DeleteAll() override;
  bool persistent() const override { return true; }
  bool Apply(const std::vector<Write>& writes) override;

 private:
  explicit SqlitePreferenceBackend(sqlite3* db) : _db(db) {}
  bool Prepare(std::string& error);
  bool Run(sqlite3_stmt* statement, const char* what, std::string_view key);

  sqlite3* _db = nullptr;
  sqlite3_stmt* _get = nullptr;
  sqlite3_stmt* _upsert = nullptr;
  sqlite3_stmt* _delete = nullptr;
  sqlite3_stmt* _deleteAll = nullptr;
  sqlite3_stmt* _begin = nullptr;
  sqlite3_stmt* _commit = nullptr;
  sqlite3_stmt* _rollback = nullptr;
};

}  // namespace engine
