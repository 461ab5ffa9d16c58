// The program autoplays each wave mode to its result and leaves it for the lobby on its own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the built program as a separate process for each wave mode, with a fixed seed and its own
// data folder, and judges it only by exit code and printed text. The result line has to come
// before the last return to the lobby.
TEST(WaveModeAutoplay, EachWaveModeIsPlayedToItsResultAndLeftForTheLobby) {
  const fs::path program = fs::path(BRAWLER_TEST_BIN_DIR) / "brawler";
  ASSERT_TRUE(fs::exists(program)) << "build the brawler program first";
  struct Case {
    const char* mode;
    const char* result;
    int seed;
  } cases[] = {{"stage", "stage result:", 1}, {"towerDefence", "reached", 2}, {"teamSurvival", "reached", 1}};
  for (const auto& c : cases) {
    // Process id and mode in the name keep runs at the same time from sharing saved data.
    const fs::path dir = fs::temp_directory_path() / ("brawler_autoplay_" + std::to_string(::getpid()) + c.mode);
    fs::remove_all(dir);
    const std::string cmd = program.string() + " --headless --autoplay --unlock-all --seed " + std::to_string(c.seed) +
                            " --mode " + c.mode + " --data-dir " + (dir / "data").string() + " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    // Output is read to its end first, so the program cannot stall on a full pipe.
    const int status = pclose(p);
    fs::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status)) << c.mode;
    EXPECT_EQ(WEXITSTATUS(status), 0) << c.mode << "\n" << out;
    const auto result = out.find(c.result);
    // Searched from the back, because an earlier lobby message would not show that the match was
    // left.
    const auto lobby = out.rfind("back in the lobby");
    ASSERT_NE(result, std::string::npos) << c.mode << ": no result\n" << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
    ASSERT_NE(lobby, std::string::npos) << c.mode << ": never back in the lobby";
    EXPECT_LT(result, lobby) << c.mode;
    EXPECT_EQ(out.find("was not decided"), std::string::npos) << c.mode << ": left only by the time limit";
  }
}

}  // namespace
