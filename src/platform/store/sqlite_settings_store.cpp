#include "platform/store/sqlite_settings_store.h"

#include <sqlite3.h>

#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/scene/log.h"
#include "platform/store/store_folder.h"

namespace plat {
namespace {

// The value column is declared BLOB, so SQLite keeps each value in the storage class it was
// written with: that class is the entry's type (INTEGER for ints, TEXT for strings).
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value BLOB NOT NULL) WITHOUT ROWID";
constexpr const char* kGet = "SELECT value FROM kv WHERE key = ?1";
constexpr const char* kPut =
    "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kDel = "DELETE FROM kv WHERE key = ?1";
constexpr int kBusyTimeoutMs = 5000;

// Resets a statement when leaving a scope, so it never holds a read lock or a stale binding.
struct StmtReset {
  sqlite3_stmt* s;
  ~StmtReset() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
};

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// Result codes that mean the file is not a sound store, as opposed to one out of reach.
bool MeansDamaged(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Moves settings.db with its write-ahead log (never separated from it) and shared-memory index to
// the first free settings.damaged-N.db; the main file's new name, or nothing when it stayed.
std::optional<std::filesystem::path> SetDamagedAside(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  const fs::path main = dir / SqliteSettingsStore::kFileName;
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    const fs::path kept = dir / ("settings.damaged-" + std::to_string(n) + ".db");
    if (fs::exists(kept, ec) || fs::exists(kept.string() + "-wal", ec)) continue;
    // The log first: a main file moved without it would lose the commits the log holds.
    for (const char* side : {"-wal", "-shm"}) {
      const fs::path from = main.string() + side;
      if (fs::exists(from, ec)) fs::rename(from, kept.string() + side, ec);
      if (ec) return std::nullopt;
    }
    fs::rename(main, kept, ec);
    if (ec) return std::nullopt;
    return kept;
  }
  return std::nullopt;
}

// True when the kv table has the columns the store reads and writes, the key being the key.
bool TableHasItsShape(sqlite3* db) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('kv') ORDER BY cid", -1, &s, nullptr) != SQLITE_OK)
    return false;
  std::vector<std::pair<std::string, int>> columns;
  while (sqlite3_step(s) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    columns.emplace_back(name ? name : "", sqlite3_column_int(s, 1));
  }
  sqlite3_finalize(s);
  // No table yet (a new file) is fine: it is made below.
  return columns.empty() || columns == std::vector<std::pair<std::string, int>>{{"key", 1}, {"value", 0}};
}

}  // namespace

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::Open(const std::filesystem::path& dataDir, std::string* error,
                                                               std::filesystem::path* setAside) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    SetError(error, "cannot create the data folder " + dataDir.string() + ": " + ec.message());
    return nullptr;
  }
  std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(dataDir / kFileName));
  if (store->Init(error)) return store;
  if (!store->damaged_) return nullptr;
  const std::string why = error ? *error : std::string();
  store.reset();  // closed before its files move
  std::optional<std::filesystem::path> kept = SetDamagedAside(dataDir);
  if (!kept) {
    SetError(error, why + "; the damaged file could not be moved aside");
    return nullptr;
  }
  Error("settings store: {}; the file is kept as {} and a fresh store is started", why, kept->string());
  store.reset(new SqliteSettingsStore(dataDir / kFileName));
  if (!store->Init(error)) return nullptr;
  if (setAside) *setAside = *kept;
  return store;
}

bool SqliteSettingsStore::Init(std::string* error) {
  const std::string file = path_.string();
  const int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](const std::string& what) {
    if (db_ && MeansDamaged(sqlite3_extended_errcode(db_))) damaged_ = true;
    SetError(error, "cannot open the settings store " + file + ": " + what + ": " +
                        (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)));
    return false;
  };
  if (rc != SQLITE_OK) return fail("open");
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  // A file cut short or damaged inside opens without a word: look through it once, before
  // anything is written to it, so a damaged file is kept exactly as it was found.
  {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &s, nullptr) != SQLITE_OK) return fail("check");
    const int step = sqlite3_step(s);
    const std::string verdict =
        step == SQLITE_ROW && sqlite3_column_text(s, 0) ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) : "";
    sqlite3_finalize(s);
    if (step != SQLITE_ROW) return fail("check");
    if (verdict != "ok") {
      damaged_ = true;
      SetError(error, "the settings store " + file + " is damaged: " + verdict);
      return false;
    }
  }
  if (!TableHasItsShape(db_)) {
    damaged_ = true;
    SetError(error, "the settings store " + file + " holds a table of another shape");
    return false;
  }
  // WAL with full syncing: one sync per commit, and a commit survives power loss.
  {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &s, nullptr) != SQLITE_OK) return fail("journal mode");
    const int step = sqlite3_step(s);
    std::string mode = step == SQLITE_ROW && sqlite3_column_text(s, 0)
                           ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0))
                           : "";
    sqlite3_finalize(s);
    if (step != SQLITE_ROW) return fail("journal mode");
    if (mode != "wal") {
      SetError(error, "cannot open the settings store " + file + ": write-ahead log refused (mode " + mode + ")");
      return false;
    }
  }
  if (sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("synchronous");
  if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return fail("create table");

  if (sqlite3_prepare_v2(db_, kGet, -1, &get_, nullptr) != SQLITE_OK) return fail("prepare read");
  if (sqlite3_prepare_v2(db_, kPut, -1, &put_, nullptr) != SQLITE_OK) return fail("prepare write");
  if (sqlite3_prepare_v2(db_, kDel, -1, &del_, nullptr) != SQLITE_OK) return fail("prepare delete");
  return true;
}

SqliteSettingsStore::~SqliteSettingsStore() {
  sqlite3_finalize(get_);
  sqlite3_finalize(put_);
  sqlite3_finalize(del_);
  if (db_) sqlite3_close(db_);
}

int SqliteSettingsStore::GetInt(const std::string& key, int defaultValue) const {
  StmtReset reset{get_};
  sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(get_);
  if (rc == SQLITE_ROW) {
    if (sqlite3_column_type(get_, 0) != SQLITE_INTEGER) return defaultValue;
    const sqlite3_int64 v = sqlite3_column_int64(get_, 0);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(v);
  }
  if (rc != SQLITE_DONE) Error("settings store: reading \"{}\" failed: {}", key, sqlite3_errmsg(db_));
  return defaultValue;
}

std::string SqliteSettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
  StmtReset reset{get_};
  sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(get_);
  if (rc == SQLITE_ROW) {
    if (sqlite3_column_type(get_, 0) != SQLITE_TEXT) return defaultValue;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
    const int n = sqlite3_column_bytes(get_, 0);
    return text ? std::string(text, static_cast<size_t>(n)) : std::string();
  }
  if (rc != SQLITE_DONE) Error("settings store: reading \"{}\" failed: {}", key, sqlite3_errmsg(db_));
  return defaultValue;
}

bool SqliteSettingsStore::HasKey(const std::string& key) const {
  StmtReset reset{get_};
  sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(get_);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE)
    Error("settings store: reading \"{}\" failed: {}", key, sqlite3_errmsg(db_));
  return rc == SQLITE_ROW;
}

SettingsStore::Found SqliteSettingsStore::ReadEntry(const std::string& key, std::string* text) const {
  StmtReset reset{get_};
  sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(get_);
  if (rc == SQLITE_DONE) return Found::Absent;
  if (rc != SQLITE_ROW) {
    Error("settings store: reading \"{}\" failed: {}", key, sqlite3_errmsg(db_));
    return Found::Unreadable;
  }
  if (sqlite3_column_type(get_, 0) != SQLITE_TEXT) return Found::Other;
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
  if (!t && sqlite3_errcode(db_) == SQLITE_NOMEM) return Found::Unreadable;
  if (text) text->assign(t ? t : "", t ? static_cast<size_t>(sqlite3_column_bytes(get_, 0)) : 0);
  return Found::Text;
}

bool SqliteSettingsStore::IsText(const std::string& key) const {
  StmtReset reset{get_};
  sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  return sqlite3_step(get_) == SQLITE_ROW && sqlite3_column_type(get_, 0) == SQLITE_TEXT;
}

bool SqliteSettingsStore::RenameKey(const std::string& from, const std::string& to) {
  // One statement, so one transaction: the entry is under one key or the other, never lost.
  // The key column is unique, so a taken `to` makes the update fail and nothing moves.
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db_, "UPDATE kv SET key = ?2 WHERE key = ?1", -1, &s, nullptr) != SQLITE_OK) {
    Error("settings store: renaming \"{}\" failed: {}", from, sqlite3_errmsg(db_));
    return false;
  }
  sqlite3_bind_text(s, 1, from.data(), static_cast<int>(from.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(s, 2, to.data(), static_cast<int>(to.size()), SQLITE_TRANSIENT);
  const bool ok = RunWrite(s, from, "renaming") && sqlite3_changes(db_) == 1;
  sqlite3_finalize(s);
  return ok;
}

bool SqliteSettingsStore::RunWrite(sqlite3_stmt* stmt, const std::string& key, const char* what) {
  // Outside an explicit transaction each statement is its own transaction: it is committed (and
  // synced) when the step reaches SQLITE_DONE.
  const int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE) {
    Error("settings store: {} \"{}\" failed: {}", what, key, sqlite3_errmsg(db_));
    return false;
  }
  // Where the folder lives in memory until it is copied out (the browser), copy it now.
  PersistStoreFolder();
  return true;
}

bool SqliteSettingsStore::SetInt(const std::string& key, int value) {
  StmtReset reset{put_};
  sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(put_, 2, value);
  return RunWrite(put_, key, "writing");
}

bool SqliteSettingsStore::SetString(const std::string& key, const std::string& value) {
  if (value.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    Error("settings store: value for \"{}\" is too large ({} bytes)", key, value.size());
    return false;
  }
  StmtReset reset{put_};
  sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(put_, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  return RunWrite(put_, key, "writing");
}

bool SqliteSettingsStore::DeleteKey(const std::string& key) {
  StmtReset reset{del_};
  sqlite3_bind_text(del_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  return RunWrite(del_, key, "deleting");
}

bool SqliteSettingsStore::Flush() {
  // Every write is committed when it returns; folding the log back is housekeeping, and a busy
  // reader elsewhere only postpones it.
  const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
    Error("settings store: flush failed: {}", sqlite3_errmsg(db_));
    return false;
  }
  return true;
}

}  // namespace plat
