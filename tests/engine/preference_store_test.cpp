/*
 * Checks the preference store through its static interface over a memory backend, an SQLite file
 * and a backend that counts reads. The store is state shared by the whole process, so each test
 * installs a backend first and calls Close at the end, leaving nothing for the next one. What
 * reached the disk is judged apart from the store, from the raw bytes or by a query on a second
 * SQLite connection. Commit counts and backend read counts then show when a write was held back or
 * a read was answered from the cache.
 */
#include "engine/prefs/preference_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/prefs/memory_preference_backend.h"
#include "engine/prefs/sqlite_preference_backend.h"
#include "tests/support/test_world.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::PreferenceStore;
namespace fs = std::filesystem;

// Binary mode keeps the bytes exact, so comparing two results shows whether a file changed at all.
// A file that cannot be opened gives an empty string.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The temporary stream is flushed and closed at the end of the statement, so the bytes are in the
// file before the caller opens it.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Runs one query on the file with a connection of its own, as an outside tool would.
std::string QueryFile(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  // Without the create flag a missing file stays missing: the prepare below then fails and
  // "<error>" is returned.
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  std::string out = "<error>";
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
    // Cleared only once the statement has compiled, so "<error>" means the file or the SQL was
    // refused, while "" means the query ran and found no row.
    out.clear();
    while (sqlite3_step(statement) == SQLITE_ROW) {
      // Rows are joined by semicolons and only the first column is read, so three rows come out as
      // "count=49;kept=1;name=run".
      if (!out.empty()) out += ";";
      const unsigned char* text = sqlite3_column_text(statement, 0);
      // SQLite returns a null pointer for an SQL NULL, which must not be appended to a
      // std::string.
      out += text ? reinterpret_cast<const char*>(text) : "NULL";
    }
  }
  // Finalizing a null statement does nothing, so this also holds after a failed prepare.
  sqlite3_finalize(statement);
  sqlite3_close_v2(db);
  return out;
}

// The parameter picks the backend, true for an SQLite file and false for memory, so every
// expectation in a TEST_P must hold for both. The temporary folder is a member and so outlives
// TearDown, which closes the store first.
class PreferenceStoreTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam())
      ASSERT_TRUE(PreferenceStore::Open(_dir.path() / "prefs.db"));
    else
      PreferenceStore::OpenInMemory();
  }
  void TearDown() override { PreferenceStore::Close(); }
  tt::test::TempDir _dir;
};

TEST_P(PreferenceStoreTest, EntriesOfEveryKind) {
  EXPECT_FALSE(PreferenceStore::HasKey("a"));
  EXPECT_EQ(PreferenceStore::GetString("a"), "");
  EXPECT_EQ(PreferenceStore::GetString("a", "fallback"), "fallback");
  EXPECT_EQ(PreferenceStore::GetInt("a", 7), 7);

  // The quotes would end a string literal if the value were pasted into SQL. It has to come back
  // unchanged, with the table still there for the writes that follow.
  EXPECT_TRUE(PreferenceStore::SetString("a", "hello 'world'; DROP TABLE kv; --"));
  // An empty value is still an entry: below, HasKey finds it and GetString returns "" rather than
  // the fallback "x".
  EXPECT_TRUE(PreferenceStore::SetString("empty", ""));
  EXPECT_TRUE(PreferenceStore::SetString("unicode ключ", "ünïcødé ✓"));
  // The smallest int, written as a difference because 2147483648 does not fit in an int before the
  // minus sign is applied.
  EXPECT_TRUE(PreferenceStore::SetInt("i", -2147483647 - 1));
  // One third has no finite decimal form and is compared exactly below, so the stored text must
  // carry enough digits to give back the same float.
  EXPECT_TRUE(PreferenceStore::SetFloat("f", 1.0f / 3.0f));
  EXPECT_EQ(PreferenceStore::GetString("a"), "hello 'world'; DROP TABLE kv; --");
  EXPECT_TRUE(PreferenceStore::HasKey("empty"));
  EXPECT_EQ(PreferenceStore::GetString("empty", "x"), "");
  EXPECT_EQ(PreferenceStore::GetString("unicode ключ"), "ünïcødé ✓");
  EXPECT_EQ(PreferenceStore::GetInt("i"), -2147483647 - 1);
  EXPECT_EQ(PreferenceStore::GetFloat("f"), 1.0f / 3.0f);
  // A text entry is not a number.
  EXPECT_EQ(PreferenceStore::GetInt("a", 5), 5);
  EXPECT_EQ(PreferenceStore::GetFloat("a", 2.5f), 2.5f);

  PreferenceStore::SetString("a", "second");
  EXPECT_EQ(PreferenceStore::GetString("a"), "second");
  // Removes one key only: "i" must survive this and go with DeleteAll.
  PreferenceStore::DeleteKey("a");
  EXPECT_FALSE(PreferenceStore::HasKey("a"));
  EXPECT_TRUE(PreferenceStore::HasKey("i"));
  PreferenceStore::DeleteAll();
  EXPECT_FALSE(PreferenceStore::HasKey("i"));
}

INSTANTIATE_TEST_SUITE_P(Backends, PreferenceStoreTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sqlite" : "Memory"; });

TEST(PreferenceStoreFile, KeepsValuesAcrossOpensInTheAgreedLayout) {
  tt::test::TempDir dir;
  // The "nested" folder does not exist yet, so Open has to create it.
  fs::path file = dir.path() / "nested" / "prefs.db";
  ASSERT_TRUE(PreferenceStore::Open(file));
  EXPECT_TRUE(PreferenceStore::persistent());
  PreferenceStore::SetString("GamePref_Test", "True");
  PreferenceStore::SetFloat("volume", 0.75f);
  PreferenceStore::Close();
  // After Close the store still answers, but as an empty one that is not persistent.
  EXPECT_FALSE(PreferenceStore::persistent());
  EXPECT_FALSE(PreferenceStore::HasKey("GamePref_Test"));

  EXPECT_EQ(QueryFile(file, "SELECT v FROM kv WHERE k = 'GamePref_Test'"), "True");
  EXPECT_EQ(QueryFile(file, "SELECT v FROM kv WHERE k = 'volume'"), "0.75");
  // WAL mode is recorded in the database file itself, so a separate connection sees it too.
  EXPECT_EQ(QueryFile(file, "PRAGMA journal_mode"), "wal");
  // SQLite keeps the text of the CREATE statement, so this comparison pins the column order, the
  // types and even the spacing.
  EXPECT_EQ(QueryFile(file, "SELECT sql FROM sqlite_master WHERE name = 'kv'"),
            "CREATE TABLE kv(k TEXT PRIMARY KEY, v TEXT) WITHOUT ROWID");

  ASSERT_TRUE(PreferenceStore::Open(file));
  EXPECT_EQ(PreferenceStore::GetString("GamePref_Test"), "True");
  EXPECT_EQ(PreferenceStore::GetFloat("volume"), 0.75f);
  PreferenceStore::Close();
}

// A file the store cannot use must not stop the game, and must not be changed: the player's data
// may still be recoverable from it.
TEST(PreferenceStoreFile, UnusableFileFallsBackToMemoryAndStaysUntouched) {
  tt::test::TempDir dir;
  fs::path healthy = dir.path() / "healthy.db";
  ASSERT_TRUE(PreferenceStore::Open(healthy));
  // 400 values of 200 bytes make 80,000 bytes, enough for the file to pass the size check below
  // and span many pages.
  for (int i = 0; i < 400; ++i) PreferenceStore::SetString("key" + std::to_string(i), std::string(200, 'v'));
  // Closing comes before reading the bytes, because with a write-ahead log recent rows may still
  // lie outside the main file.
  PreferenceStore::Close();
  std::string healthyBytes = ReadBytes(healthy);
  ASSERT_GT(healthyBytes.size(), 32768u);

  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string corrupted = healthyBytes;
  // Overwrites bytes 8192 to 12287 and leaves the header alone, so the file still begins like a
  // database and the damage has to be found further in.
  for (size_t i = 8192; i < 8192 + 4096; ++i) corrupted[i] = static_cast<char>(0xA5);
  std::string truncated = healthyBytes.substr(0, healthyBytes.size() / 2);
  const Case cases[] = {
      {"garbage", "this is not a database at all, just the player's bytes\n"},
      {"corrupted pages", corrupted},
      {"truncated", truncated},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path file = dir.path() / (std::string(c.name) + ".db");
    WriteBytes(file, c.bytes);
    LogCapture log;
    EXPECT_FALSE(PreferenceStore::Open(file));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "PreferenceStore: cannot use"));
    EXPECT_FALSE(PreferenceStore::persistent());
    EXPECT_TRUE(PreferenceStore::SetString("during session", "kept in memory"));
    EXPECT_EQ(PreferenceStore::GetString("during session"), "kept in memory");
    PreferenceStore::Close();
    // Compared after Close, so a write made while closing would show up as well.
    EXPECT_EQ(ReadBytes(file), c.bytes);
    EXPECT_FALSE(fs::exists(file.string() + "-wal"));
  }

  // A database of someone else's shape is not converted either.
  fs::path foreign = dir.path() / "foreign.db";
  {
    // A valid database with a table of the right name but other columns: it opens without trouble,
    // and only a look at the table's shape can refuse it.
    sqlite3* db = nullptr;
    sqlite3_open(foreign.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE kv(a INTEGER, b BLOB); INSERT INTO kv VALUES(1, x'00')", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  std::string foreignBytes = ReadBytes(foreign);
  {
    LogCapture log;
    EXPECT_FALSE(PreferenceStore::Open(foreign));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unexpected kv table"));
  }
  PreferenceStore::Close();
  EXPECT_EQ(ReadBytes(foreign), foreignBytes);

  // A folder where the file should be.
  fs::create_directories(dir.path() / "folder.db");
  {
    LogCapture log;
    EXPECT_FALSE(PreferenceStore::Open(dir.path() / "folder.db"));
    // One failure gives exactly one error, not one for each step that could not go on.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
  }
  PreferenceStore::Close();
}

}  // namespace

namespace {

// Deferred writes, as during a run: read back at once, in the file only after a flush, one
// transaction for the lot, at most one flush a second, and all of it when deferring ends.
TEST(PreferenceStoreFile, DeferredWritesReachTheFileInOneTransactionPerFlush) {
  tt::test::TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  ASSERT_TRUE(PreferenceStore::Open(file));
  // Both keys are in the file before deferring starts, so the reads below must combine stored rows
  // with pending changes: "kept" comes from the file, while "gone" is hidden by a delete not yet
  // written.
  PreferenceStore::SetInt("kept", 1);
  PreferenceStore::SetInt("gone", 2);
  PreferenceStore::DeferWrites(true);
  const long long commits = PreferenceStore::commits();
  for (int i = 0; i < 50; ++i) PreferenceStore::SetInt("count", i);
  PreferenceStore::SetString("name", "run");
  PreferenceStore::DeleteKey("gone");
  EXPECT_EQ(PreferenceStore::GetInt("count"), 49);
  EXPECT_FALSE(PreferenceStore::HasKey("gone"));
  EXPECT_EQ(PreferenceStore::GetInt("kept"), 1);
  EXPECT_EQ(QueryFile(file, "SELECT v FROM kv WHERE k = 'count'"), "");
  EXPECT_EQ(PreferenceStore::commits(), commits);

  PreferenceStore::FlushIfDue(100.0);
  // The 50 counts, the name and the delete are 52 changes, yet they add one commit.
  EXPECT_EQ(PreferenceStore::commits(), commits + 1);
  EXPECT_EQ(QueryFile(file, "SELECT k || '=' || v FROM kv ORDER BY k"), "count=49;kept=1;name=run");

  PreferenceStore::SetInt("count", 50);
  PreferenceStore::FlushIfDue(100.5);  // within the second: kept back
  EXPECT_EQ(QueryFile(file, "SELECT v FROM kv WHERE k = 'count'"), "49");
  // 101.0 - 100.0 is exactly one second, which already counts as due.
  PreferenceStore::FlushIfDue(101.0);
  EXPECT_EQ(QueryFile(file, "SELECT v FROM kv WHERE k = 'count'"), "50");
  PreferenceStore::FlushIfDue(105.0);  // nothing pending: no empty transaction
  EXPECT_EQ(PreferenceStore::commits(), commits + 2);

  PreferenceStore::SetInt("count", 51);
  PreferenceStore::DeferWrites(false);  // the run ends
  EXPECT_EQ(QueryFile(file, "SELECT v FROM kv WHERE k = 'count'"), "51");
  PreferenceStore::SetInt("count", 52);  // immediate again
  EXPECT_EQ(QueryFile(file, "SELECT v FROM kv WHERE k = 'count'"), "52");
  PreferenceStore::Close();
}

// Counts the reads that reach the backend, so a test can tell a cached answer from a query.
class CountingBackend final : public engine::PreferenceBackend {
 public:
  // The counter is a reference because the store takes ownership of the backend. The test's
  // variable must therefore outlive it.
  explicit CountingBackend(int& gets) : _gets(gets) {}
  std::optional<std::string> Get(std::string_view key) override {
    ++_gets;
    return _memory.Get(key);
  }
  bool Set(std::string_view key, std::string_view value) override { return _memory.Set(key, value); }
  bool Delete(std::string_view key) override { return _memory.Delete(key); }
  bool DeleteAll() override { return _memory.DeleteAll(); }
  bool persistent() const override { return true; }

 private:
  int& _gets;
  engine::MemoryPreferenceBackend _memory;
};

// Reads asked every frame are answered without a query, and every kind of write is seen by the
// next read.
TEST(PreferenceStoreCache, RepeatedReadsSkipTheBackendAndWritesAreSeen) {
  int gets = 0;
  PreferenceStore::Use(std::make_unique<CountingBackend>(gets));
  PreferenceStore::SetInt("coins", 5);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(PreferenceStore::GetInt("coins"), 5);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(PreferenceStore::HasKey("missing"));
  // Six reads of two keys cost two queries, one for each key, so the absence of "missing" is
  // cached just like a value.
  EXPECT_EQ(gets, 2);

  PreferenceStore::SetInt("coins", 6);
  EXPECT_EQ(PreferenceStore::GetInt("coins"), 6);
  // The cache holds "missing" as absent at this point, and the write has to replace that answer.
  PreferenceStore::SetString("missing", "now here");
  EXPECT_EQ(PreferenceStore::GetString("missing"), "now here");
  PreferenceStore::DeleteKey("coins");
  EXPECT_FALSE(PreferenceStore::HasKey("coins"));

  // "coins" was last read as absent. The value must stay visible when the flush moves it from the
  // pending writes to the backend.
  PreferenceStore::DeferWrites(true);
  PreferenceStore::SetInt("coins", 7);
  PreferenceStore::Flush();
  EXPECT_EQ(PreferenceStore::GetInt("coins"), 7);
  PreferenceStore::DeferWrites(false);

  PreferenceStore::DeleteAll();
  EXPECT_FALSE(PreferenceStore::HasKey("coins"));
  EXPECT_FALSE(PreferenceStore::HasKey("missing"));
  PreferenceStore::Close();
}

}  // namespace
