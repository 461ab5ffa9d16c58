// A game killed in the middle of saving: a child process saves the profile to a real SQLite
// store as fast as it can and is killed at a random moment; the next load must read the last
// save that returned, or the one after it (a write that was already under way).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/store/sqlite_settings_store.h"
#include "profile_fixture.h"
#include "support/profile_keys.h"

namespace profile_test {
namespace {

using data::UserDataManager;

// The child: load, then add one gold at a time (each AddGold saves) and report every amount
// whose save has returned. Never returns.
[[noreturn]] void SaveUntilKilled(const std::filesystem::path& dir, int reportFd) {
  auto store = plat::SqliteSettingsStore::Open(dir, nullptr);
  if (!store) _exit(3);
  plat::FixedWallClock clock;
  plat::Services services;
  services.settings = store.get();
  services.clock = &clock;
  plat::Scene scene(11);
  scene.SetServices(&services);
  core::GameSceneScope scope(&scene, core::Managers::onDemand);
  FillTables(*data::TableManager::instance());
  auto& m = testing_support::KeyedProfileManager();
  m.Load();
  if (!m.loadComplete || m.profileRecovered()) _exit(4);
  for (;;) {
    const int32_t gold = m.AddGold(1);
    if (write(reportFd, &gold, sizeof gold) != sizeof gold) _exit(5);
  }
}

struct LoadedProfile {
  bool complete = false, recovered = false;
  int gold = -1;
  size_t characters = 0;
};

LoadedProfile LoadFrom(const std::filesystem::path& dir) {
  std::string error;
  auto store = plat::SqliteSettingsStore::Open(dir, &error);
  EXPECT_TRUE(store) << error;
  LoadedProfile out;
  if (!store) return out;
  plat::FixedWallClock clock;
  plat::Services services;
  services.settings = store.get();
  services.clock = &clock;
  plat::Scene scene(12);
  scene.SetServices(&services);
  core::GameSceneScope scope(&scene, core::Managers::onDemand);
  FillTables(*data::TableManager::instance());
  auto& m = testing_support::KeyedProfileManager();
  m.Load();
  out.complete = m.loadComplete;
  out.recovered = m.profileRecovered();
  out.gold = m.GetGold();
  out.characters = m.userData.characterList.size();
  return out;
}

TEST(CrashDuringSave, NextLoadReadsTheLastReturnedSaveOrTheOneAfter) {
  char tmpl[] = "/tmp/brawler_crash_save_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::filesystem::path dir(tmpl);
  std::random_device rd;
  const unsigned seed = rd();
  std::mt19937 rng(seed);
  SCOPED_TRACE(testing::Message() << "delay seed " << seed);

  int lastReturned = 0;  // gold of the last save known to have returned
  for (int round = 0; round < 6; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      SaveUntilKilled(dir, fds[1]);
    }
    close(fds[1]);
    // The first round may hit the first-run creation itself.
    const int delayMs = round == 0 ? std::uniform_int_distribution<int>(0, 30)(rng)
                                   : std::uniform_int_distribution<int>(5, 250)(rng);
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself: exit " << WEXITSTATUS(status);

    int32_t gold = 0;
    int reports = 0;
    while (read(fds[0], &gold, sizeof gold) == sizeof gold) {
      lastReturned = gold;
      ++reports;
    }
    close(fds[0]);

    const LoadedProfile p = LoadFrom(dir);
    SCOPED_TRACE(testing::Message() << "round " << round << " after " << delayMs << " ms, " << reports << " saves");
    ASSERT_TRUE(p.complete);
    EXPECT_FALSE(p.recovered);
    EXPECT_EQ(p.characters, 3u);
    EXPECT_TRUE(p.gold == lastReturned || p.gold == lastReturned + 1) << "loaded " << p.gold << ", last returned "
                                                                       << lastReturned;
    lastReturned = p.gold;  // the next child starts from what is stored
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace profile_test
