// The match simulator as a designer runs it: its CSV has the columns the report promises, one row
// per seed, and a seed gives the same row whether it runs alone, in a batch or on one core.
#include <gtest/gtest.h>

#include "support/program_run.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using RunResult = testing_support::ProgramRun;

// Runs the simulator as a separate program and judges it by what it leaves behind: exit code,
// printed output and CSV file. A test passes options through Simulate, reads the file with Lines
// and takes rows apart with Split. Columns are looked up by their header name, so their order may
// change without breaking the tests. Row 0 is the header, so the matches start at index 1.
RunResult Simulate(const std::string& args) {
  return testing_support::RunProgram("--quiet " + args, std::string(BRAWLER_TEST_BIN_DIR) + "/simulate");
}

// A file that cannot be opened gives an empty list and no error; the row counts asserted by the
// callers catch that.
std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// getline yields nothing after a final comma, so "a,b," would give two cells; the third, empty one
// is added by hand to keep the count equal to the header's. Empty cells in the middle are kept.
// Quotes are not understood, so a comma inside a quoted cell would split it.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream s(line);
  for (std::string c; std::getline(s, c, ',');) cells.push_back(c);
  if (!line.empty() && line.back() == ',') cells.emplace_back();
  return cells;
}

// The process id in the name keeps test processes running side by side out of each other's files.
// TearDown also runs after a failed ASSERT, so the directory goes either way.
struct SimulateTest : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("brawler_simulate_test_" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(SimulateTest, TheCsvHasOneRowPerSeedAndASeedAlwaysGivesTheSameRow) {
  // The same seeds are run three ways: four jobs, one job, and seed 3 by itself.
  const fs::path batch = dir / "batch.csv", serial = dir / "serial.csv", alone = dir / "alone.csv";
  RunResult r = Simulate("--mode normal --policy novice --played 0-2 --matches 4 --seed 1 --jobs 4 --csv " +
                         batch.string() + " --svg " + (dir / "report.svg").string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("4 matches"), std::string::npos) << r.output;
  ASSERT_EQ(Simulate("--mode normal --policy novice --played 0-2 --matches 4 --seed 1 --jobs 1 --csv " + serial.string()).exitCode, 0);
  ASSERT_EQ(Simulate("--mode normal --policy novice --played 0-2 --matches 1 --seed 3 --csv " + alone.string()).exitCode, 0);

  const auto rows = Lines(batch);
  ASSERT_EQ(rows.size(), 5u);
  const auto header = Split(rows[0]);
  for (const char* column : {"seed", "mode", "policy", "played", "fighters", "decided", "length_s", "first_ko_s",
                             "human_survival_s", "human_rank", "human_won", "ko_uncharged", "ko_charged", "ko_full",
                             "ko_bump", "ko_item"})
    EXPECT_NE(std::find(header.begin(), header.end(), column), header.end()) << "no column " << column;
  const auto col = [&](const char* name) { return std::find(header.begin(), header.end(), name) - header.begin(); };
  for (size_t i = 1; i < rows.size(); ++i) {
    const auto cells = Split(rows[i]);
    ASSERT_EQ(cells.size(), header.size()) << rows[i];
    // Seeds start at 1, so row i must hold seed i. This also checks that four parallel jobs still
    // write their rows in seed order.
    EXPECT_EQ(cells[col("seed")], std::to_string(i));
    EXPECT_EQ(cells[col("mode")], "normal");
    // With 0-2 the values go by seed modulo 3: seeds 1, 2, 3 and 4 get 1, 2, 0 and 1.
    EXPECT_EQ(cells[col("played")], std::to_string(i % 3));  // the range is taken in turn by seed
    EXPECT_EQ(cells[col("fighters")], "10");
    EXPECT_EQ(cells[col("decided")], "1");
    EXPECT_GT(std::stod(cells[col("length_s")]), 0);
    const int rank = std::stoi(cells[col("human_rank")]);
    EXPECT_TRUE(rank >= 1 && rank <= 10) << rows[i];
  }
  // Whole lines are compared as text, header included, so a difference in any column fails.
  EXPECT_EQ(Lines(serial), rows) << "the number of jobs changed the rows";
  const auto single = Lines(alone);
  ASSERT_EQ(single.size(), 2u);
  // The header takes index 0, so rows[3] is the row of seed 3.
  EXPECT_EQ(single[1], rows[3]) << "seed 3 alone differs from seed 3 in the batch";
  EXPECT_TRUE(fs::file_size(dir / "report.svg") > 0);
}

TEST_F(SimulateTest, AWaveModeEndsWithAWaveReached) {
  const fs::path csv = dir / "team.csv";
  RunResult r = Simulate("--mode teamSurvival --policy ai --matches 2 --csv " + csv.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto rows = Lines(csv);
  ASSERT_EQ(rows.size(), 3u);
  const auto header = Split(rows[0]);
  const auto wave = std::find(header.begin(), header.end(), "wave") - header.begin();
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_GE(std::stoi(Split(rows[i])[wave]), 1) << rows[i];
}

TEST_F(SimulateTest, AStageListPlaysEveryStageOnEverySeedWithTheLevelsItsGoldBuys) {
  const fs::path csv = dir / "stages.csv";
  RunResult r = Simulate("--mode stage --policy centre --stage 1,30 --matches 2 --csv " + csv.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("stage 30 (human attack"), std::string::npos) << r.output;
  const auto rows = Lines(csv);
  ASSERT_EQ(rows.size(), 5u);
  const auto header = Split(rows[0]);
  const auto col = [&](const char* name) { return std::find(header.begin(), header.end(), name) - header.begin(); };
  // The stage is the outer loop and the seed the inner one: two stages times two seeds make four
  // rows, which with the header gives the five lines above.
  const std::array<std::pair<int, int>, 4> expected = {{{1, 1}, {1, 2}, {30, 1}, {30, 2}}};  // stage, seed
  for (size_t i = 1; i < rows.size(); ++i) {
    const auto cells = Split(rows[i]);
    EXPECT_EQ(std::stoi(cells[col("stage")]), expected[i - 1].first) << rows[i];
    EXPECT_EQ(std::stoi(cells[col("seed")]), expected[i - 1].second) << rows[i];
    const int wave = std::stoi(cells[col("wave")]), waves = std::stoi(cells[col("waves")]);
    EXPECT_TRUE(wave >= 1 && wave <= waves) << rows[i];
    // A player at stage 30 has bought levels with the gold of the stages before; at stage 1 none.
    EXPECT_EQ(std::stoi(cells[col("human_attack_lv")]) > 1, expected[i - 1].first == 30) << rows[i];
  }
}

// A first-time player's quick drag and release from the start place keeps it on every floor:
// every stage of stage mode, tower defence's three start places and team survival's.
TEST_F(SimulateTest, AQuickDragFromTheStartPlaceStaysOnEveryFloor) {
  for (const char* args : {"--mode normal --matches 48", "--mode stage --stage 1-40 --matches 8",
                           "--mode towerDefence --matches 24", "--mode teamSurvival --matches 8"}) {
    RunResult r = Simulate(std::string("--quick-drag ") + args);
    ASSERT_EQ(r.exitCode, 0) << args << "\n" << r.output;
    // Neither check is enough alone: output without a fall could also be empty output, so the
    // closing line must be there as well.
    EXPECT_EQ(r.output.find("fell:"), std::string::npos) << args << "\n" << r.output;
    EXPECT_NE(r.output.find("stayed on the floor in"), std::string::npos) << args << "\n" << r.output;
  }
}

TEST_F(SimulateTest, BadOptionsAreRefusedWithTheirReason) {
  // Covers unknown names, a mode that is refused, reversed ranges such as 3-1, text in place of a
  // number, stage 0, and a stage given without stage mode.
  for (const char* args :
       {"--policy sleepy", "--mode tournament", "--mode nowhere", "--played 3-1", "--played x", "--stage 2",
        "--mode stage --stage 0", "--mode stage --stage 5-2", "--mode stage --stage 1,x"}) {
    RunResult r = Simulate(args);
    // Exactly 2 is asked for and not just any failure, so a crash or another error code does not
    // pass as a refusal.
    EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.output;
    EXPECT_NE(r.output.find("simulate:"), std::string::npos) << args << "\n" << r.output;
  }
}

}  // namespace
