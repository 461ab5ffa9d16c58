// The settings store on SQLite, kept in the per-user data folder. Every write is one transaction
// in WAL mode with full syncing, so a write that returned true survives a crash of the game (and
// of the machine). Ints and strings keep their type: asking for an int under a string key answers
// the default.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/store/settings_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace plat {

class SqliteSettingsStore final : public SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.db";

  // Opens (creating the folder and the file when missing) dataDir/settings.db. On failure returns
  // null and, when error is given, says why; the game must then stop rather than play on without
  // a place to keep the player's progress.
  // A file that is there but damaged (not a database, cut short, or holding a table of another
  // shape) is not opened over: it is moved aside, with its write-ahead log, to
  // settings.damaged-N.db, a fresh store is started, and *setAside (when given) names the kept file.
  static std::unique_ptr<SqliteSettingsStore> Open(const std::filesystem::path& dataDir, std::string* error,
                                                   std::filesystem::path* setAside = nullptr);

  ~SqliteSettingsStore() override;
  SqliteSettingsStore(const SqliteSettingsStore&) = delete;
  SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

  int GetInt(const std::string& key, int defaultValue = 0) const override;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
  bool HasKey(const std::string& key) const override;
  Found ReadEntry(const std::string& key, std::string* text) const override;
  bool IsText(const std::string& key) const override;
  bool SetInt(const std::string& key, int value) override;
  bool SetString(const std::string& key, const std::string& value) override;
  bool DeleteKey(const std::string& key) override;
  bool RenameKey(const std::string& from, const std::string& to) override;
  // Writes are already durable when they return; this folds the write-ahead log back into the
  // main file.
  bool Flush() override;

  const std::filesystem::path& path() const { return path_; }

 private:
  explicit SqliteSettingsStore(std::filesystem::path path) : path_(std::move(path)) {}
  bool Init(std::string* error);
  // After a failed Init: whether the file itself is damaged (rather than out of reach).
  bool damaged_ = false;
  // Runs a prepared write as its own transaction; true when it reached SQLITE_DONE.
  bool RunWrite(sqlite3_stmt* stmt, const std::string& key, const char* what);

  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* del_ = nullptr;
};

}  // namespace plat
