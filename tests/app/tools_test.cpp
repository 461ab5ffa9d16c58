// The designers' and testers' tools of the brawler program: the table check and dump, scripted
// play with its state dump, the locked-mode refusal of --mode, the plain start without a display
// and the command line's refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/CSVReader.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunProgram;

// Runs the brawler program through RunProgram and judges it by its exit code, its printed output
// and the JSON state it dumps. Each test works in a scratch folder of its own, where it puts
// scripts, small tables or a copy of the shipped data to break, so the shipped files are not
// changed in place. DataDir() puts the program's saved profile in that folder too. Runs of one
// test that pass it share the profile, so their order matters: a later run finds what an earlier
// one stored. SetCell and SetMass do the damage that the table check then has to report.
struct ToolsTest : ::testing::Test {
  // The process id keeps two runs of the test program apart, and the test's name keeps the tests
  // of one process apart. The initialiser can ask for the current test because gtest builds a new
  // fixture object for each one.
  fs::path dir = fs::temp_directory_path() / ("brawler_tools_test_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    // A killed run never reaches TearDown, and its process id can come round again. Leftover files
    // would make the copy in CopyAssets throw.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // The leading space lets the result be appended straight to other arguments. Nothing here
  // creates the data folder itself.
  std::string DataDir() const { return " --data-dir " + (dir / "data").string(); }
  fs::path Write(const std::string& name, const std::string& text) const {
    const fs::path p = dir / name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  // A copy of the shipped data to break.
  fs::path CopyAssets() const {
    const fs::path assets = dir / "assets";
    // With no overwrite option the copy throws when a file is already there, so a second copy in
    // the same test needs the folder removed first.
    fs::copy(BRAWLER_ASSETS_DIR, assets, fs::copy_options::recursive);
    return assets;
  }
};

// Returns the bytes as they are, line ends included. A file that cannot be opened gives an empty
// string and no error, so a missing state dump shows up later as an exception from the JSON
// parser.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Parses each shipped table a second time in this process with CSVReader and compares the
// program's dump with it cell by cell, so the expected values follow the tables when designers
// change them.
TEST_F(ToolsTest, TableDumpOfEveryShippedTableKeepsItsCellsAndTheirTypes) {
  int tables = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(BRAWLER_ASSETS_DIR) / "Table")) {
    if (entry.path().extension() != ".csv") continue;
    ++tables;
    const auto r = RunProgram("tables dump " + entry.path().string());
    ASSERT_EQ(r.exitCode, 0) << entry.path() << "\n" << r.output;
    // The whole output has to be one JSON text; a single extra printed line would make the parse
    // throw.
    const auto dumped = nlohmann::ordered_json::parse(r.output);
    const data::CSVRows rows = data::CSVReader::ParseData(data::CSVReader::DecodeUtf8(ReadFile(entry.path())));
    ASSERT_EQ(dumped.size(), rows.size()) << entry.path();
    for (size_t i = 0; i < rows.size(); ++i) {
      // The counts are compared first because the loop below walks only the dumped keys: a cell
      // left out of the dump would otherwise go unnoticed.
      ASSERT_EQ(dumped[i].size(), rows[i].cells.size()) << entry.path() << " row " << i;
      for (auto it = dumped[i].begin(); it != dumped[i].end(); ++it) {
        const data::CSVValue* v = rows[i].Find(it.key());
        ASSERT_NE(v, nullptr) << it.key();
        // The JSON type has to match as well as the value. A float cell 2.0 dumped as 2 would be
        // equal as a number, but is_number_float would be false for it.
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
  // A folder without tables would get through the loop with no check made, so the number is fixed
  // here. Adding or removing a shipped table means changing it.
  EXPECT_EQ(tables, 10);
  // Keys follow the header, and a fraction stays a fraction even when it is whole.
  const auto r = RunProgram("tables dump " + Write("t.csv", "B,A,C\n1,2.0,x\n").string());
  EXPECT_EQ(r.output, "[\n  {\"B\": 1, \"A\": 2.0, \"C\": \"x\"}\n]\n");
}

TEST_F(ToolsTest, TableCheckPassesTheShippedDataAndNamesABrokenCell) {
  // The untouched data has to pass first; otherwise the failure below could come from something
  // other than the broken cell.
  const auto sound = RunProgram("tables check");
  EXPECT_EQ(sound.exitCode, 0) << sound.output;

  const fs::path assets = CopyAssets();
  const fs::path table = assets / "Table/Table_LvExp.csv";
  std::string text = ReadFile(table);
  const auto secondLine = text.find('\n') + 1;
  // Replaces the first cell of the first data row. In "A,B\n1,10\n" the newline is at 3, so
  // secondLine is 4 and the next comma is at 5; one character is replaced and the row becomes
  // "two,10".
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

// Sets the cell of `column` on line `line` (the header is line 1) of a table without quotes.
void SetCell(const fs::path& table, int line, const std::string& column, const std::string& value) {
  std::vector<std::string> lines;
  {
    // The file is read completely before it is opened for writing below, because opening it there
    // empties it.
    std::istringstream in(ReadFile(table));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
  }
  auto split = [](const std::string& l) {
    // Starting with one empty cell and adding one per comma keeps empty cells in their places:
    // "7,,x" gives three cells and "7," gives two.
    std::vector<std::string> cells{""};
    for (char ch : l) {
      if (ch == ',') cells.emplace_back();
      else cells.back() += ch;
    }
    return cells;
  };
  const auto header = split(lines.at(0));
  // For a column that is not in the header, find returns the end and this index equals
  // header.size(). The ASSERT then leaves only this function, with the file unchanged: the calling
  // test is marked as failed but goes on.
  const size_t at = static_cast<size_t>(std::find(header.begin(), header.end(), column) - header.begin());
  ASSERT_LT(at, header.size()) << column;
  auto cells = split(lines.at(static_cast<size_t>(line - 1)));
  cells.at(at) = value;
  std::string joined;
  // A comma goes before each cell but the first, so the row keeps its number of cells even when
  // some are empty.
  for (size_t i = 0; i < cells.size(); ++i) joined += (i ? "," : "") + cells[i];
  lines[static_cast<size_t>(line - 1)] = joined;
  std::string text;
  // Each line gets a newline, also the last one if the file had none there.
  for (const auto& l : lines) text += l + "\n";
  std::ofstream(table, std::ios::binary | std::ios::trunc) << text;
}

// Writes `value` in place of the rigid body's mass 2 of a template.
void SetMass(const fs::path& file, const std::string& value) {
  std::string t = ReadFile(file);
  // The text searched for is 9 characters long, and only its first occurrence is replaced. If a
  // template no longer holds it, find gives npos and replace throws, so a changed template cannot
  // pass as broken. The value is pasted in raw: "2, \"mass\": 3" produces a second mass key.
  t.replace(t.find("\"mass\": 2"), 9, "\"mass\": " + value);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << t;
}

// Data that loads but would break play is refused, each fault naming its file, line and column.
TEST_F(ToolsTest, TableCheckRefusesDataThatBreaksPlay) {
  // Keeps the text up to and including the first newline. The table is read before the stream
  // opens, since opening it truncates the file.
  const auto headerOnly = [](const fs::path& assets, const char* table) {
    const std::string t = ReadFile(assets / table);
    std::ofstream(assets / table, std::ios::binary | std::ios::trunc) << t.substr(0, t.find('\n') + 1);
  };
  using Break = std::function<void(const fs::path&)>;
  // One way to break the data and the text the check must print for it. The message is searched
  // for as a part of the output, so it can stop before a number that depends on the shipped data,
  // such as the count of start places.
  struct Case {
    const char* what;
    Break breakIt;
    std::string message;
  };
  const Case cases[] = {
      {"header-only ability table", [&](const fs::path& a) { headerOnly(a, "Table/Table_AbilityInfo.csv"); },
       "Table/Table_AbilityInfo.csv: the table has no rows"},
      {"header-only grade table", [&](const fs::path& a) { headerOnly(a, "Table/Table_LvExp.csv"); },
       "Table/Table_LvExp.csv: the table has no rows"},
      {"empty character table",
       [&](const fs::path& a) { std::ofstream(a / "Table/Table_Character.csv", std::ios::trunc); },
       "Table/Table_Character.csv: the table has no rows"},
      {"header-only computer levels", [&](const fs::path& a) { headerOnly(a, "Table/Table_AICharacter.csv"); },
       "Table/Table_AICharacter.csv: the table has no rows"},
      {"negative experience", [](const fs::path& a) { SetCell(a / "Table/Table_LvExp.csv", 3, "Exp", "-5"); },
       "Table/Table_LvExp.csv line 3, column \"Exp\": the experience -5 is below 0"},
      {"a wave of no enemies",
       [](const fs::path& a) { SetCell(a / "Table/Table_TowerDefenceWaveList.csv", 2, "EnemyAmount", "0"); },
       "Table/Table_TowerDefenceWaveList.csv line 2, column \"EnemyAmount\": a wave of 0 enemies"},
      {"a wave of minus two",
       [](const fs::path& a) { SetCell(a / "Table/Table_StageModeWaveList.csv", 4, "EnemyAmount", "-2"); },
       "Table/Table_StageModeWaveList.csv line 4, column \"EnemyAmount\""},
      {"more enemies than can stand",
       [](const fs::path& a) { SetCell(a / "Table/Table_TeamSurvivalModeWaveList.csv", 3, "EnemyAmount", "500"); },
       "Table/Table_TeamSurvivalModeWaveList.csv line 3, column \"EnemyAmount\": 500 enemies, but the stage has start "
       "places for"},
      {"a wave character that is not there",
       [](const fs::path& a) { SetCell(a / "Table/Table_StageModeWaveList.csv", 2, "Character03", "999"); },
       "Table/Table_StageModeWaveList.csv line 2, column \"Character03\": character 999 is not in"},
      {"a stage layout that is not there",
       [](const fs::path& a) { SetCell(a / "Table/Table_StageModeWaveList.csv", 2, "PrefabIndex", "77"); },
       "Table/Table_StageModeWaveList.csv line 2, column \"PrefabIndex\": layout 77 is not in"},
      {"a reward character that is not there",
       [](const fs::path& a) { SetCell(a / "Table/Table_TournamentReward.csv", 3, "RewardItem", "999"); },
       "Table/Table_TournamentReward.csv line 3, column \"RewardItem\": character 999"},
      {"a reward type that is not there",
       [](const fs::path& a) { SetCell(a / "Table/Table_TournamentReward.csv", 2, "RewardType", "7"); },
       "Table/Table_TournamentReward.csv line 2, column \"RewardType\": 7 names no reward"},
      {"reward steps that skip one",
       [](const fs::path& a) { SetCell(a / "Table/Table_TournamentReward.csv", 2, "Step", "99"); },
       "Table/Table_TournamentReward.csv line 2, column \"Step\": step 99 is outside 1 to"},
      {"a level range upside down",
       [](const fs::path& a) { SetCell(a / "Table/Table_AICharacter.csv", 3, "DefenceLvMin", "9"); },
       "Table/Table_AICharacter.csv line 3, column \"DefenceLvMin\": the minimum 9 is above the maximum"},
      {"no free character",
       [](const fs::path& a) {
         const fs::path t = a / "Table/Table_Character.csv";
         // The stream holds its own copy of the table, so the loop can go on reading while SetCell
         // rewrites the file once per row.
         std::istringstream in(ReadFile(t));
         int line = 0;
         // The line is counted before it is tested, so the header gets 1 and is skipped, and blank
         // lines still count. That keeps the number in step with the one SetCell expects.
         for (std::string l; std::getline(in, l);)
           if (++line > 1 && !l.empty()) SetCell(t, line, "AccuireType", "1");
       },
       "Table/Table_Character.csv, column \"AccuireType\": no character is free"},
      {"a negative mass", [](const fs::path& a) { SetMass(a / "Prefabs/Enemy.json", "-3"); },
       "mass -3 is outside its range"},
      {"an absurd mass", [](const fs::path& a) { SetMass(a / "Prefabs/Player.json", "1e30"); },
       "mass 1e+30 is outside its range"},
      {"a key given twice", [](const fs::path& a) { SetMass(a / "Prefabs/Enemy.json", "2, \"mass\": 3"); },
       "Prefabs/Enemy.json: parse error at line 8, column 15: the key \"mass\" is given twice"},
  };
  const fs::path assets = CopyAssets();
  // An unbroken second copy from which each case starts again, so that one case's damage cannot
  // cause the next one's message.
  const fs::path pristine = dir / "pristine";
  fs::copy(assets, pristine, fs::copy_options::recursive);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The old folder has to go first: the copy does not overwrite, and a file changed by the last
    // case must not stay behind.
    fs::remove_all(assets);
    fs::copy(pristine, assets, fs::copy_options::recursive);
    c.breakIt(assets);
    const auto r = RunProgram("tables check --assets " + assets.string());
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}

TEST_F(ToolsTest, ScriptRenamesTheFighterPlaysANormalMatchAndDumpsTheState) {
  const fs::path state = dir / "state.json";
  // The number after a "wait until" step is a limit in seconds, not a fixed wait. The step with
  // spaces after PLAY has to find its button all the same, and the dump comes last so that it
  // shows the match with its result.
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
  // The data folder is new for this test, so the one match played is the only one the profile can
  // count.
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

// A headless script run reads the labels over fighters as a window shows them: each label's
// rectangle in the dump is where its name's text lies on screen.
TEST_F(ToolsTest, AScriptsDumpShowsTheFightersLabelsWhereTheScreenHasThem) {
  const fs::path state = dir / "state.json";
  const fs::path script = Write(
      "labels.txt", "wait until lobby 30\npress PLAY\nwait until match 30\nwait 3\ndump " + state.string() + "\n");
  const auto r = RunProgram("--headless --log-level warning --seed 4 --script " + script.string() + DataDir());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto j = nlohmann::json::parse(ReadFile(state));
  int shown = 0;
  for (const auto& f : j["match"]["fighters"]) {
    // Each fighter must have a label object, even one whose label is hidden; only the shown ones
    // are then compared with the texts.
    ASSERT_TRUE(f["label"].is_object()) << f.dump();
    if (!f["label"]["shown"].get<bool>()) continue;
    ++shown;
    // The name's text fills its label: the texts list has it at the label's rectangle.
    const auto atTheLabel = [&](const nlohmann::json& rect) {
      // Compares the four numbers of the two rectangles one by one. A difference of 0.005 passes
      // and one of 0.02 does not, which leaves room for rounding in the printed floats.
      for (int k = 0; k < 4; ++k)
        if (std::abs(rect[k].get<float>() - f["label"]["rect"][k].get<float>()) > 0.01f) return false;
      return true;
    };
    // A text counts only if its path, its wording and its rectangle all fit, so the same name
    // shown elsewhere on the screen is not taken for the label.
    bool found = false;
    for (const auto& t : j["texts"])
      found = found || (t["path"].get<std::string>().find("/CharacterNameBase/") != std::string::npos &&
                        t["label"] == f["name"] && atTheLabel(t["rect"]));
    EXPECT_TRUE(found) << f.dump();
  }
  // If no label were shown, the loop would skip every fighter and check no rectangle.
  EXPECT_GT(shown, 0) << "the human's label at least shows";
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
    // Each case overwrites the same script file and shares one data folder.
    const auto r = RunProgram("--headless --log-level error --script " + Write("bad.txt", c.script).string() + DataDir());
    EXPECT_NE(r.exitCode, 0) << c.script;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.script << "\n" << r.output;
  }
}

TEST_F(ToolsTest, ModeLockedForTheGradeIsRefusedUnlessAllAreUnlocked) {
  // A new data folder means a new profile, whose grade is below the 10 this mode needs.
  const auto refused = RunProgram("--headless --mode towerDefence --seconds 5" + DataDir());
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.output.find("towerDefence mode unlocks at grade 10"), std::string::npos) << refused.output;
  // The refusal has to come before the match is started, not after it.
  EXPECT_EQ(refused.output.find("StartGame"), std::string::npos);

  // The profile folder is the same as before, so only the added option can make the difference.
  const auto unlocked = RunProgram("--headless --mode towerDefence --unlock-all --seconds 3" + DataDir());
  EXPECT_EQ(unlocked.exitCode, 0) << unlocked.output;
  EXPECT_NE(unlocked.output.find("StartGame towerDefence"), std::string::npos);

  EXPECT_NE(RunProgram("--help").output.find("--unlock-all"), std::string::npos);
}

TEST_F(ToolsTest, APlainStartWithoutADisplayPlaysOneComputerMatchAndSavesNothing) {
  // Removing both display variables leaves the program no X11 or Wayland display to open. HOME and
  // XDG_DATA_HOME point into the scratch folder, so a profile saved in the user's usual place
  // would land where the search below finds it.
  const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY HOME=" + dir.string() + " XDG_DATA_HOME=" + dir.string() +
                          " " + BRAWLER_TEST_BIN_DIR + "/brawler";
  const auto r = RunProgram("", env);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // Position 0 means that the notice is the very first thing printed, ahead of any log line.
  EXPECT_EQ(r.output.find("no display: playing one computer-controlled normal match"), 0u) << r.output;
  EXPECT_NE(r.output.find("final ranking"), std::string::npos) << r.output;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    EXPECT_NE(e.path().filename(), "settings.db") << "a demonstration keeps its profile in memory";
}

TEST_F(ToolsTest, CommandLineRefusesWhatMakesNoSense) {
  // Each pair holds the arguments and the option that the error must name. 18446744073709551616 is
  // 2 to the power of 64, one more than an unsigned 64-bit seed can hold.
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
  // The largest seed that fits and a run of zero seconds are both still accepted, which fixes the
  // limits from the other side.
  const auto edge = RunProgram("--headless --seed 18446744073709551615 --seconds 0" + DataDir());
  EXPECT_EQ(edge.exitCode, 0) << edge.output;
}

}  // namespace

namespace {

TEST_F(ToolsTest, InstalledProgramFindsItsDataBesideItselfAndStartsHeadless) {
  const fs::path prefix = dir / "prefix";
  // The second argument replaces the program to run, so this is cmake installing from the build
  // folder into the scratch prefix.
  const auto install = RunProgram("--install " + std::string(BRAWLER_TEST_BIN_DIR) + " --prefix " + prefix.string(),
                                  "cmake");
  ASSERT_EQ(install.exitCode, 0) << install.output;
  EXPECT_TRUE(fs::exists(prefix / "share/applications/brawler.desktop"));
  EXPECT_TRUE(fs::exists(prefix / "share/icons/hicolor/scalable/apps/brawler.svg"));
  const auto r = RunProgram("--headless --seconds 3" + DataDir(), (prefix / "bin/brawler").string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // Checks the path as well as the start: a program that fell back on data from another folder
  // would start too, but would print a different place.
  EXPECT_NE(r.output.find("shipped data from " + (prefix / "share/brawler/assets").string()), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("start-up: finished"), std::string::npos) << r.output;
}

}  // namespace
