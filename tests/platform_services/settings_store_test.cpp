// The settings store: typed entries, defaults, keys taken literally, reopening, bad files, and
// that a write which returned survives the game being killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <thread>

#include "platform/store/memory_settings_store.h"
#include "platform/store/sqlite_settings_store.h"
#include "platform_services/temp_dir.h"

namespace {

using plat::SettingsStore;

// Both stores must behave the same; the SQLite one is opened in its own folder.
struct StoreCase {
  const char* name;
  std::function<std::unique_ptr<SettingsStore>(const std::filesystem::path&)> open;
};

class AnyStore : public ::testing::TestWithParam<StoreCase> {
 protected:
  void SetUp() override {
    store_ = GetParam().open(dir_.path());
    ASSERT_NE(store_, nullptr);
  }
  TempDir dir_;
  std::unique_ptr<SettingsStore> store_;
};

TEST_P(AnyStore, KeepsIntsAndStringsApartWithDefaults) {
  SettingsStore& s = *store_;
  EXPECT_FALSE(s.HasKey("gold"));
  EXPECT_EQ(s.GetInt("gold", 7), 7);
  EXPECT_EQ(s.GetString("name", "none"), "none");

  ASSERT_TRUE(s.SetInt("gold", 1500));
  ASSERT_TRUE(s.SetInt("min", INT_MIN));
  ASSERT_TRUE(s.SetInt("max", INT_MAX));
  ASSERT_TRUE(s.SetString("name", "Brawler \xea\xb9\x80"));
  ASSERT_TRUE(s.SetString("empty", ""));
  EXPECT_TRUE(s.HasKey("gold"));
  EXPECT_EQ(s.GetInt("gold"), 1500);
  EXPECT_EQ(s.GetInt("min"), INT_MIN);
  EXPECT_EQ(s.GetInt("max"), INT_MAX);
  EXPECT_EQ(s.GetString("name"), "Brawler \xea\xb9\x80");
  EXPECT_TRUE(s.HasKey("empty"));
  EXPECT_EQ(s.GetString("empty", "default"), "");

  // Asking with the wrong type answers the default.
  EXPECT_EQ(s.GetInt("name", -3), -3);
  EXPECT_EQ(s.GetString("gold", "x"), "x");
  EXPECT_EQ(s.GetInt("empty", 9), 9);

  // Overwriting changes the value and its type.
  ASSERT_TRUE(s.SetString("gold", "12"));
  EXPECT_EQ(s.GetInt("gold", -1), -1);
  EXPECT_EQ(s.GetString("gold"), "12");
  ASSERT_TRUE(s.SetInt("gold", 3));
  EXPECT_EQ(s.GetInt("gold"), 3);

  ASSERT_TRUE(s.DeleteKey("gold"));
  EXPECT_FALSE(s.HasKey("gold"));
  EXPECT_EQ(s.GetInt("gold", 5), 5);
  EXPECT_TRUE(s.DeleteKey("never-there"));
  EXPECT_TRUE(s.Flush());
}

TEST_P(AnyStore, RenamingMovesAnEntryWhateverItHoldsAndNeverOntoATakenKey) {
  SettingsStore& s = *store_;
  ASSERT_TRUE(s.SetInt("number", 42));
  ASSERT_TRUE(s.SetString("text", "abc"));
  EXPECT_FALSE(s.IsText("number"));
  EXPECT_TRUE(s.IsText("text"));
  EXPECT_FALSE(s.IsText("absent"));
  EXPECT_TRUE(s.RenameKey("number", "moved"));
  EXPECT_FALSE(s.HasKey("number"));
  EXPECT_EQ(s.GetInt("moved"), 42);
  EXPECT_FALSE(s.RenameKey("text", "moved")) << "a taken key is not overwritten";
  EXPECT_EQ(s.GetString("text"), "abc");
  EXPECT_EQ(s.GetInt("moved"), 42);
  EXPECT_FALSE(s.RenameKey("absent", "other"));
  EXPECT_FALSE(s.HasKey("other"));
}

TEST_P(AnyStore, KeysAndValuesAreTakenLiterally) {
  SettingsStore& s = *store_;
  const std::string nul("a\0b", 3);
  const std::vector<std::string> keys = {
      "'; DROP TABLE kv; --", "a\"b'c", "x' OR '1'='1", "%", "_", "", "key with spaces", nul,
  };
  for (size_t i = 0; i < keys.size(); ++i) ASSERT_TRUE(s.SetString(keys[i], "v" + std::to_string(i) + keys[i]));
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(s.GetString(keys[i]), "v" + std::to_string(i) + keys[i]) << i;
  // Near misses of those keys are different keys.
  EXPECT_FALSE(s.HasKey("a"));
  EXPECT_FALSE(s.HasKey("x"));
  EXPECT_FALSE(s.HasKey("key"));
  // The table survived the key that reads as a command.
  ASSERT_TRUE(s.SetInt("after", 1));
  EXPECT_EQ(s.GetInt("after"), 1);
  // Values with zero bytes and bytes that are not UTF-8 come back unchanged.
  const std::string odd("\xff\x00\xfe\"'", 5);
  ASSERT_TRUE(s.SetString("odd", odd));
  EXPECT_EQ(s.GetString("odd"), odd);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, AnyStore,
    ::testing::Values(
        StoreCase{"Memory", [](const std::filesystem::path&) -> std::unique_ptr<SettingsStore> {
                    return std::make_unique<plat::MemorySettingsStore>();
                  }},
        StoreCase{"Sqlite",
                  [](const std::filesystem::path& dir) -> std::unique_ptr<SettingsStore> {
                    std::string error;
                    auto s = plat::SqliteSettingsStore::Open(dir, &error);
                    EXPECT_TRUE(s) << error;
                    return s;
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteSettingsStore, ReopenKeepsValuesInADurableFile) {
  TempDir dir;
  const auto folder = dir.path() / "nested" / "Brawler";  // created on open
  std::string error;
  {
    auto s = plat::SqliteSettingsStore::Open(folder, &error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->path(), folder / "settings.db");
    ASSERT_TRUE(s->SetInt("level", 12));
    ASSERT_TRUE(s->SetString("profile", "{\"gold\":10}"));
    ASSERT_TRUE(s->SetInt("gone", 1));
    ASSERT_TRUE(s->DeleteKey("gone"));
  }
  auto s = plat::SqliteSettingsStore::Open(folder, &error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->GetInt("level"), 12);
  EXPECT_EQ(s->GetString("profile"), "{\"gold\":10}");
  EXPECT_EQ(s->GetString("level", "d"), "d");
  EXPECT_FALSE(s->HasKey("gone"));

  // The file is in write-ahead-log mode (a mode kept in the file itself).
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((folder / "settings.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
  sqlite3_finalize(st);
  sqlite3_close(db);
}

TEST(SqliteSettingsStore, UnusableFolderOrFileGivesAClearErrorAndTouchesNothing) {
  TempDir dir;
  // The data folder is taken by a plain file.
  const auto blocked = dir.path() / "blocked";
  std::ofstream(blocked) << "x";
  std::string error;
  EXPECT_EQ(plat::SqliteSettingsStore::Open(blocked, &error), nullptr);
  EXPECT_NE(error.find(blocked.string()), std::string::npos) << error;
}

std::string FileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A damaged settings.db is neither opened over nor a dead end: it is kept whole under a name that
// says so (its write-ahead log beside it) and a fresh store starts.
TEST(SqliteSettingsStore, ADamagedFileIsKeptAsideAndAFreshStoreStarts) {
  using Damage = std::function<void(const std::filesystem::path& folder)>;
  const std::pair<const char*, Damage> cases[] = {
      {"garbage header",
       [](const auto& folder) { std::ofstream(folder / "settings.db", std::ios::binary) << std::string(4096, 'J'); }},
      {"cut to 4 KiB",
       [](const auto& folder) {
         {
           auto s = plat::SqliteSettingsStore::Open(folder, nullptr);
           for (int i = 0; i < 200; ++i) s->SetString("entry" + std::to_string(i), std::string(100, 'v'));
           s->Flush();
         }
         std::filesystem::remove(folder / "settings.db-wal");
         std::filesystem::resize_file(folder / "settings.db", 4096);
       }},
      {"a table of another shape",
       [](const auto& folder) {
         sqlite3* db = nullptr;
         sqlite3_open((folder / "settings.db").c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE kv(name TEXT, amount INTEGER, note TEXT)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
  };
  for (const auto& [what, damage] : cases) {
    SCOPED_TRACE(what);
    TempDir dir;
    const auto folder = dir.path() / "data";
    std::filesystem::create_directories(folder);
    damage(folder);
    const std::string before = FileBytes(folder / "settings.db");
    std::string error;
    std::filesystem::path kept;
    auto s = plat::SqliteSettingsStore::Open(folder, &error, &kept);
    ASSERT_NE(s, nullptr) << error;
    EXPECT_EQ(kept, folder / "settings.damaged-1.db");
    EXPECT_TRUE(FileBytes(kept) == before) << "kept as it was";
    EXPECT_FALSE(s->HasKey("entry1"));
    EXPECT_TRUE(s->SetString("profile", "fresh"));
    s.reset();
    // The fresh store opens again without a word; a second damaged file would take the next name.
    kept.clear();
    s = plat::SqliteSettingsStore::Open(folder, &error, &kept);
    ASSERT_NE(s, nullptr) << error;
    EXPECT_TRUE(kept.empty());
    EXPECT_EQ(s->GetString("profile"), "fresh");
  }
}

// A writer process stores 1, 2, 3, ... and reports each write that returned; it is killed at a
// random moment. The value found afterwards must be the last one reported, or the one after it
// (written but killed before it could report).
TEST(SqliteSettingsStore, WriteThatReturnedSurvivesTheProcessBeingKilled) {
  std::mt19937 rng(20260101);
  for (int round = 0; round < 5; ++round) {
    TempDir dir;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      std::string error;
      auto s = plat::SqliteSettingsStore::Open(dir.path(), &error);
      if (!s) _exit(2);
      for (int i = 1;; ++i) {
        if (!s->SetString("text", std::to_string(i)) || !s->SetInt("counter", i)) _exit(3);
        if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
      }
    }
    close(fds[1]);

    int last = 0;
    bool open = true;
    // Reads the reports that arrive within timeoutMs (all that are there, for 0).
    auto drain = [&](int timeoutMs) {
      pollfd p{fds[0], POLLIN, 0};
      while (open && poll(&p, 1, timeoutMs) > 0) {
        int buf[256];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) {
          open = false;  // the writer is gone
          return;
        }
        for (ssize_t k = 0; k < n / static_cast<ssize_t>(sizeof(int)); ++k) {
          EXPECT_EQ(buf[k], last + 1);
          last = buf[k];
        }
        if (timeoutMs > 0) return;
      }
    };
    // Wait for the first write, then let it run for a random while.
    const auto start = std::chrono::steady_clock::now();
    while (open && last == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) drain(100);
    ASSERT_GT(last, 0) << "the writer never reported a write";
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 250)(rng));
    while (std::chrono::steady_clock::now() < until) drain(5);

    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << status;
    drain(0);  // what it reported before it died
    close(fds[0]);

    std::string error;
    auto s = plat::SqliteSettingsStore::Open(dir.path(), &error);
    ASSERT_TRUE(s) << error;
    const int counter = s->GetInt("counter", -1);
    const int text = std::stoi(s->GetString("text", "-1"));
    EXPECT_TRUE(counter == last || counter == last + 1) << "round " << round << ": last " << last << ", found " << counter;
    EXPECT_TRUE(text == last || text == last + 1) << "round " << round << ": last " << last << ", found " << text;
    EXPECT_GE(text, counter);  // the text is written first in each step
  }
}

}  // namespace
