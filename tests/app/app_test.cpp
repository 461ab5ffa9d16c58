// The brawler program as a player or a script runs it: first and second start, a mode started
// from the command line and left again, and a broken table stopping start-up with its reason.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <signal.h>
#include <sys/wait.h>

#include "platform/store/data_folder_lock.h"
#include "platform/store/sqlite_settings_store.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

using RunResult = testing_support::ProgramRun;

// Puts --headless in front of the caller's options, so a run started here opens no window. The
// options are joined as plain text, so the caller puts spaces between them.
RunResult Brawler(const std::string& args) { return testing_support::RunProgram("--headless " + args); }

// Gives a test its own directory. The program keeps its profile in a subdirectory that outlives
// the run, so Stored and StoredInt can read afterwards what the finished program left behind.
struct AppTest : ::testing::Test {
  // The process id and the test's name keep test processes running side by side out of each
  // other's files. The test name is already known here, because GoogleTest sets the current test
  // before it builds the fixture.
  fs::path dir = fs::temp_directory_path() / ("brawler_app_test_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    // A directory left by an earlier process with the same id would look like an existing profile.
    // Removing a path that does not exist is no error.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Stored(const std::string& key) {
    std::string err;
    auto store = plat::SqliteSettingsStore::Open(dir / "data", &err);
    return store ? store->GetString(key, "<none>") : "<no store: " + err + ">";
  }
  // -1 means the key is missing and -2 that the store did not open; both fail a check for a value
  // above zero.
  int StoredInt(const std::string& key) {
    std::string err;
    auto store = plat::SqliteSettingsStore::Open(dir / "data", &err);
    return store ? store->GetInt(key, -1) : -2;
  }
};

TEST_F(AppTest, FirstRunCreatesTheProfileAndTheSecondLoadsItUnchanged) {
  const std::string data = "--data-dir " + (dir / "data").string();
  RunResult first = Brawler(data + " --seconds 3");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_NE(first.output.find("first run, FirstRunTime stored"), std::string::npos) << first.output;
  // The game ends without tearing down, but it closes the save file first (its write-ahead log
  // folded back in and gone).
  EXPECT_TRUE(fs::exists(dir / "data" / "settings.db"));
  EXPECT_FALSE(fs::exists(dir / "data" / "settings.db-wal")) << "the save file was left open";
  const std::string profile = Stored("Quilmore");
  const int firstRun = StoredInt("FirstRunTime");
  ASSERT_NE(profile, "<none>");
  EXPECT_GT(firstRun, 0);

  RunResult second = Brawler(data + " --seconds 3");
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(second.output.find("first run"), std::string::npos) << "FirstRunTime is written on the first run only";
  EXPECT_EQ(StoredInt("FirstRunTime"), firstRun);
  EXPECT_EQ(Stored("Quilmore"), profile) << "a second start loads the profile unchanged";
}

TEST_F(AppTest, ModeFromTheCommandLineStartsAMatchAndReturnsToTheLobby) {
  RunResult r = Brawler("--data-dir " + (dir / "data").string() + " --seconds 5 --mode normal");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // Offsets in the captured output stand for time: a smaller offset was printed earlier.
  const auto start = r.output.find("StartGame normal");
  const auto lobby = r.output.find("back in the lobby");
  ASSERT_NE(start, std::string::npos) << r.output;
  ASSERT_NE(lobby, std::string::npos) << r.output;
  EXPECT_LT(start, lobby);
}

// The printed ranking: from "final ranking" to the end.
std::string Ranking(const std::string& output) {
  // Drops what was printed before the ranking, so two runs are compared by their result alone. No
  // ranking gives an empty string.
  const auto at = output.find("final ranking");
  return at == std::string::npos ? std::string() : output.substr(at);
}

TEST_F(AppTest, AutoplayPrintsTheRankingLeavesTheResultAndASeedReplaysTheMatch) {
  const std::string args = " --mode normal --autoplay --seed 5 --log-level warning";
  // The two runs get separate data directories, so both begin without a profile. With a shared one
  // the second run would start from the first one's stored game count.
  RunResult first = Brawler("--data-dir " + (dir / "a").string() + args);
  RunResult second = Brawler("--data-dir " + (dir / "b").string() + args);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const std::string ranking = Ranking(first.output);
  // Two missing rankings would compare equal below, so an empty one ends the test here.
  ASSERT_FALSE(ranking.empty()) << first.output;
  EXPECT_NE(ranking.find("(you)"), std::string::npos);
  EXPECT_NE(ranking.find("games 1"), std::string::npos) << "the game is counted in the profile";
  EXPECT_EQ(Ranking(second.output), ranking) << "the same seed plays the same match";
}

TEST_F(AppTest, BrokenTableStopsStartUpNamingFileLineAndColumn) {
  const fs::path assets = dir / "assets";
  // The damage is done to a copy, as other tests read the shipped tables too.
  fs::copy(BRAWLER_ASSETS_DIR, assets, fs::copy_options::recursive);
  const fs::path table = assets / "Table/Table_AbilityInfo.csv";
  std::ifstream in(table);
  std::string header, row, rest, line;
  std::getline(in, header);
  std::getline(in, row);
  while (std::getline(in, line)) rest += line + "\n";
  // The same file is opened for writing below, which truncates it, so reading has to be over.
  in.close();
  // The first row's second cell becomes text where a whole number is needed.
  const auto comma = row.find(',');
  // With the row "1,5,x" the commas are at 1 and 3: "1," is kept, "lots" goes in, and ",x"
  // follows, giving "1,lots,x".
  const auto next = row.find(',', comma + 1);
  row = row.substr(0, comma + 1) + "lots" + row.substr(next);
  // The unnamed stream closes at the end of this statement, so the whole table is on disk before
  // the program starts.
  std::ofstream(table) << header << "\n" << row << "\n" << rest;

  RunResult r = Brawler("--data-dir " + (dir / "data").string() + " --assets " + assets.string() + " --seconds 3");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("start-up stopped"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Table_AbilityInfo.csv line 2"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("column"), std::string::npos) << r.output;
  EXPECT_EQ(Stored("Quilmore"), "<none>") << "no profile is written when start-up stops before it";
}

}  // namespace

namespace {

// Counts the lines of `text` that contain `what`.
int Lines(const std::string& text, const std::string& what) {
  // Counts hits rather than lines: the search goes on behind each hit, so two on one line add 2.
  // `what` must not be empty, or the position would never move on.
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

TEST_F(AppTest, AStoreThatCannotBeWrittenIsToldOnceAndNothingStoredIsOverwritten) {
  const std::string data = "--data-dir " + (dir / "data").string();
  // This first run can still write; it creates the settings file that is made read-only below.
  ASSERT_EQ(Brawler(data + " --seconds 3").exitCode, 0);
  const std::string profile = Stored("Quilmore");
  ASSERT_NE(profile, "<none>");
  // The save file is read-only; a run as root ignores that, so it runs as nobody.
  fs::permissions(dir, fs::perms::all, fs::perm_options::add);
  // The other user must be able to enter and write the directories, so that the file's own mode is
  // what refuses the write.
  fs::permissions(dir / "data", fs::perms::all, fs::perm_options::add);
  // Without an option the given bits replace the old mode, so no write bit is left for anyone.
  fs::permissions(dir / "data" / "settings.db", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The prefix is added just for root; any other user is already stopped by the file mode and
  // starts the program directly.
  const std::string program = std::string(::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "") +
                              BRAWLER_TEST_BIN_DIR + "/brawler";
  const auto r = testing_support::RunProgram("--headless --mode normal --autoplay --seed 2 " + data, program);
  EXPECT_EQ(r.exitCode, 0) << "the game keeps running\n" << r.output;
  EXPECT_NE(r.output.find("final ranking"), std::string::npos) << r.output;
  EXPECT_EQ(Lines(r.output, "Your progress cannot be saved"), 2) << "one error line and one notice on screen\n"
                                                                   << r.output;
  EXPECT_NE(r.output.find("notice: Your progress cannot be saved"), std::string::npos) << r.output;
  // The owner gets write permission back before Stored opens the file in this process.
  fs::permissions(dir / "data" / "settings.db", fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(Stored("Quilmore"), profile) << "the stored profile is left as it was";
}

// One game per data folder: while another process holds it, a second copy says so and stops, or
// plays on a throwaway profile when asked; it never writes over the first one's saves. The hold
// ends with its process, even a killed one.
TEST_F(AppTest, ASecondCopyOnTheSameDataFolderStopsOrPlaysOnAThrowawayProfile) {
  const fs::path data = dir / "data";
  ASSERT_EQ(Brawler("--data-dir " + data.string() + " --seconds 1").exitCode, 0);
  const std::string profile = Stored("Quilmore");
  ASSERT_NE(profile, "<none>");

  // Another process takes the folder and keeps it until it is killed.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    plat::DataFolderLock::Outcome outcome;
    auto lock = plat::DataFolderLock::Take(data, &outcome, nullptr);
    const char held = outcome == plat::DataFolderLock::Outcome::Held ? 'y' : 'n';
    if (write(ready[1], &held, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  close(ready[1]);
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  close(ready[0]);
  ASSERT_EQ(held, 'y');

  const auto second = Brawler("--data-dir " + data.string() + " --mode normal --autoplay --seed 3");
  EXPECT_EQ(second.exitCode, 3) << second.output;
  EXPECT_NE(second.output.find("already running with the data folder " + data.string()), std::string::npos)
      << second.output;
  EXPECT_EQ(second.output.find("final ranking"), std::string::npos) << "nothing is played";

  const fs::path script = dir / "play.txt";
  std::ofstream(script) << "wait until lobby 30\nwait 1\npress OK\npress PLAY\nwait until result 600\n";
  // The throwaway profile's own folder goes with its run.
  const fs::path tmp = dir / "tmp";
  fs::create_directories(tmp);
  ::setenv("TMPDIR", tmp.c_str(), 1);
  const auto throwaway =
      Brawler("--data-dir " + data.string() + " --throwaway-profile --seed 3 --script " + script.string());
  ::unsetenv("TMPDIR");
  EXPECT_EQ(throwaway.exitCode, 0) << throwaway.output;
  EXPECT_NE(throwaway.output.find("notice: This game runs on a throwaway profile"), std::string::npos)
      << throwaway.output;
  EXPECT_TRUE(fs::is_empty(tmp)) << "the throwaway folder was left behind";

  ASSERT_EQ(kill(holder, SIGKILL), 0);
  ASSERT_EQ(waitpid(holder, nullptr, 0), holder);
  EXPECT_EQ(Stored("Quilmore"), profile) << "neither copy wrote over the first one's save";
  // The killed holder's lock went with it.
  const auto after = Brawler("--data-dir " + data.string() + " --seconds 1");
  EXPECT_EQ(after.exitCode, 0) << after.output;
}

// A damaged save file is kept aside, a fresh store starts, and the player is told once.
TEST_F(AppTest, ADamagedStoreFileIsKeptAsideAndThePlayerIsTold) {
  const fs::path data = dir / "data";
  fs::create_directories(data);
  std::ofstream(data / "settings.db", std::ios::binary) << std::string(8192, '\x5a');
  // The message waits over the lobby until the player closes it.
  const fs::path script = dir / "close.txt";
  std::ofstream(script) << "wait until lobby 30\nwait 1\npress OK\nwait 1\n";
  const auto r = Brawler("--data-dir " + data.string() + " --script " + script.string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Lines(r.output, "notice: Your save file was damaged"), 1) << r.output;
  EXPECT_TRUE(fs::exists(data / "settings.damaged-1.db"));
  EXPECT_NE(Stored("Quilmore"), "<none>") << "a fresh profile was stored";
  const auto again = Brawler("--data-dir " + data.string() + " --seconds 1");
  EXPECT_EQ(again.exitCode, 0) << again.output;
  EXPECT_EQ(again.output.find("damaged"), std::string::npos) << "told once\n" << again.output;
}

// A data folder that cannot be written stops a headless run with a clear line and exit 2 (a
// windowed game says so in a message and plays on unsaved).
TEST_F(AppTest, AReadOnlyDataFolderIsToldAndNothingIsWritten) {
  const fs::path data = dir / "data";
  fs::create_directories(data);
  fs::permissions(dir, fs::perms::all, fs::perm_options::add);
  fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  // A run as root ignores the permissions, so it runs as nobody.
  const std::string program =
      std::string(::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "") +
      BRAWLER_TEST_BIN_DIR + "/brawler";
  const auto r = testing_support::RunProgram("--headless --seconds 1 --data-dir " + data.string(), program);
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_NE(r.output.find("your progress cannot be kept: the data folder " + data.string() + " cannot be written"),
            std::string::npos)
      << r.output;
  EXPECT_TRUE(fs::is_empty(data));
  fs::permissions(data, fs::perms::owner_write, fs::perm_options::add);
}

}  // namespace
