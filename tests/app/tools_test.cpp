// The designers' and testers' tools of the brawler program: the table check and dump, scripted
// play with its state dump, the locked-mode refusal of --mode, the plain start without a display
// and the command line's refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "data/CSVReader.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunProgram;

struct ToolsTest : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("brawler_tools_test_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string DataDir() const { return " --data-dir " + (dir / "data").string(); }
  fs::path Write(const std::string& name, const std::string& text) const {
    const fs::path p = dir / name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  // A copy of the shipped data to break.
  fs::path CopyAssets() const {
    const fs::path assets = dir / "assets";
    fs::copy(BRAWLER_ASSETS_DIR, assets, fs::copy_options::recursive);
    return assets;
  }
};

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(ToolsTest, TableDumpOfEveryShippedTableKeepsItsCellsAndTheirTypes) {
  int tables = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(BRAWLER_ASSETS_DIR) / "Table")) {
    if (entry.path().extension() != ".csv") continue;
    ++tables;
    const auto r = RunProgram("tables dump " + entry.path().string());
    ASSERT_EQ(r.exitCode, 0) << entry.path() << "\n" << r.output;
    const auto dumped = nlohmann::ordered_json::parse(r.output);
    const data::CSVRows rows = data::CSVReader::ParseData(data::CSVReader::DecodeUtf8(ReadFile(entry.path())));
    ASSERT_EQ(dumped.size(), rows.size()) << entry.path();
    for (size_t i = 0; i < rows.size(); ++i) {
      ASSERT_EQ(dumped[i].size(), rows[i].cells.size()) << entry.path() << " row " << i;
      for (auto it = dumped[i].begin(); it != dumped[i].end(); ++it) {
        const data::CSVValue* v = rows[i].Find(it.key());
        ASSERT_NE(v, nullptr) << it.key();
        if (const auto* n = std::get_if<int32_t>(v)) {
          EXPECT_TRUE(it->is_number_integer() && it->get<int32_t>() == *n) << entry.path() << " " << it.key();
        } else if (const auto* f = std::get_if<float>(v)) {
          EXPECT_TRUE(it->is_number_float() && it->get<float>() == *f) << entry.path() << " " << it.key();
        } else {
          EXPECT_TRUE(it->is_string() && it->get<std::string>() == std::get<std::string>(*v)) << entry.path() << " "
                                                                                                 << it.key();
        }
      }
    }
  }
  EXPECT_EQ(tables, 10);
  // Keys follow the header, and a fraction stays a fraction even when it is whole.
  const auto r = RunProgram("tables dump " + Write("t.csv", "B,A,C\n1,2.0,x\n").string());
  EXPECT_EQ(r.output, "[\n  {\"B\": 1, \"A\": 2.0, \"C\": \"x\"}\n]\n");
}

TEST_F(ToolsTest, TableCheckPassesTheShippedDataAndNamesABrokenCell) {
  const auto sound = RunProgram("tables check");
  EXPECT_EQ(sound.exitCode, 0) << sound.output;

  const fs::path assets = CopyAssets();
  const fs::path table = assets / "Table/Table_LvExp.csv";
  std::string text = ReadFile(table);
  const auto secondLine = text.find('\n') + 1;
  text.replace(secondLine, text.find(',', secondLine) - secondLine, "two");
  std::ofstream(table, std::ios::binary) << text;
  const auto broken = RunProgram("tables check --assets " + assets.string());
  EXPECT_EQ(broken.exitCode, 1) << broken.output;
  EXPECT_NE(broken.output.find("Table_LvExp.csv line 2, column"), std::string::npos) << broken.output;
  EXPECT_NE(broken.output.find("\"two\""), std::string::npos) << broken.output;

  const auto missing = RunProgram("tables dump Table_Nowhere");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.output.find("Table_Nowhere"), std::string::npos) << missing.output;
}

TEST_F(ToolsTest, ScriptRenamesTheFighterPlaysANormalMatchAndDumpsTheState) {
  const fs::path state = dir / "state.json";
  const fs::path script = Write("rename.txt", "# rename, play one match, look\n"
                                              "wait until lobby 30\n"
                                              "press UI/Lobby/NickName\n"
                                              "type Tester\n"
                                              "key tap Enter\n"
                                              "press PLAY   \n"
                                              "wait until result 600\n"
                                              "dump " + state.string() + "\n");
  const auto r = RunProgram("--headless --log-level warning --seed 4 --script " + script.string() + DataDir());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto j = nlohmann::json::parse(ReadFile(state));
  EXPECT_EQ(j["profile"]["nickName"], "Tester");
  EXPECT_EQ(j["profile"]["gameCount"], 1);
  EXPECT_GT(j["profile"]["gold"].get<int>(), 0) << "the match paid its gold";
  EXPECT_EQ(j["match"]["mode"], "normal");
  EXPECT_TRUE(j["match"]["resultShown"].get<bool>());
  ASSERT_GE(j["match"]["fighters"].size(), 2u);
  EXPECT_EQ(j["match"]["fighters"][0]["position"].size(), 3u);
  EXPECT_TRUE(j.contains("tournament") && j.contains("timeScale") && j.contains("settings") && j.contains("popupStack"));

  // The name was stored: a second run's dump at the lobby shows it.
  const auto again = RunProgram("--headless --seconds 3 --dump-state " + state.string() + DataDir());
  ASSERT_EQ(again.exitCode, 0) << again.output;
  EXPECT_EQ(nlohmann::json::parse(ReadFile(state))["profile"]["nickName"], "Tester");

  // A dump that cannot be written fails the run and says where.
  const fs::path nowhere = dir / "no_such_folder" / "state.json";
  const auto unwritten = RunProgram("--headless --seconds 1 --dump-state " + nowhere.string() + DataDir());
  EXPECT_NE(unwritten.exitCode, 0) << unwritten.output;
  EXPECT_NE(unwritten.output.find(nowhere.string()), std::string::npos) << unwritten.output;
}

TEST_F(ToolsTest, ABadScriptStopsWithItsLine) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"wait 1\nwiggle 3\n", "line 2: \"wiggle\" is not a step"},
      {"wait soon\n", "line 1: wait needs a number of seconds"},
      {"\n# nothing yet\nkey down Shift\n", "line 3: no key is named \"Shift\""},
      {"wait until lobby 30\npress No Such Button\n", "line 2: no button \"No Such Button\" is shown"},
      {"wait until result 2\n", "line 1: no result came within 2 s"},
      {"release 10 10\n", "line 1: release: no pointer is pressed"},
  };
  for (const auto& c : cases) {
    const auto r = RunProgram("--headless --log-level error --script " + Write("bad.txt", c.script).string() + DataDir());
    EXPECT_NE(r.exitCode, 0) << c.script;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.script << "\n" << r.output;
  }
}

TEST_F(ToolsTest, ModeLockedForTheGradeIsRefusedUnlessAllAreUnlocked) {
  const auto refused = RunProgram("--headless --mode towerDefence --seconds 5" + DataDir());
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.output.find("towerDefence mode unlocks at grade 10"), std::string::npos) << refused.output;
  EXPECT_EQ(refused.output.find("StartGame"), std::string::npos);

  const auto unlocked = RunProgram("--headless --mode towerDefence --unlock-all --seconds 3" + DataDir());
  EXPECT_EQ(unlocked.exitCode, 0) << unlocked.output;
  EXPECT_NE(unlocked.output.find("StartGame towerDefence"), std::string::npos);

  EXPECT_NE(RunProgram("--help").output.find("--unlock-all"), std::string::npos);
}

TEST_F(ToolsTest, APlainStartWithoutADisplayPlaysOneComputerMatchAndSavesNothing) {
  const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY HOME=" + dir.string() + " XDG_DATA_HOME=" + dir.string() +
                          " " + BRAWLER_TEST_BIN_DIR + "/brawler";
  const auto r = RunProgram("", env);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output.find("no display: playing one computer-controlled normal match"), 0u) << r.output;
  EXPECT_NE(r.output.find("final ranking"), std::string::npos) << r.output;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    EXPECT_NE(e.path().filename(), "settings.db") << "a demonstration keeps its profile in memory";
}

TEST_F(ToolsTest, CommandLineRefusesWhatMakesNoSense) {
  const char* refused[][2] = {
      {"--seconds -5", "--seconds"}, {"--seconds nan", "--seconds"},  {"--seconds inf", "--seconds"},
      {"--seed -1", "--seed"},       {"--seed 18446744073709551616", "--seed"}, {"--seed 1e3", "--seed"},
      {"--data-dir ''", "--data-dir"}, {"--assets ''", "--assets"},  {"--script ''", "--script"},
  };
  for (const auto& [args, option] : refused) {
    const auto r = RunProgram(std::string("--headless ") + args);
    EXPECT_NE(r.exitCode, 0) << args;
    EXPECT_NE(r.output.find(option), std::string::npos) << args << "\n" << r.output;
  }
  const auto edge = RunProgram("--headless --seed 18446744073709551615 --seconds 0" + DataDir());
  EXPECT_EQ(edge.exitCode, 0) << edge.output;
}

}  // namespace

namespace {

TEST_F(ToolsTest, InstalledProgramFindsItsDataBesideItselfAndStartsHeadless) {
  const fs::path prefix = dir / "prefix";
  const auto install = RunProgram("--install " + std::string(BRAWLER_TEST_BIN_DIR) + " --prefix " + prefix.string(),
                                  "cmake");
  ASSERT_EQ(install.exitCode, 0) << install.output;
  EXPECT_TRUE(fs::exists(prefix / "share/applications/brawler.desktop"));
  EXPECT_TRUE(fs::exists(prefix / "share/icons/hicolor/scalable/apps/brawler.svg"));
  const auto r = RunProgram("--headless --seconds 3" + DataDir(), (prefix / "bin/brawler").string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("shipped data from " + (prefix / "share/brawler/assets").string()), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("start-up: finished"), std::string::npos) << r.output;
}

}  // namespace
