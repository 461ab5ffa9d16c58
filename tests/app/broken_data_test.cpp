// Broken shipped data stops start-up before the lobby, with exit 1 and one message per fault that
// names the file (and line or JSON path): nothing is played on data the game cannot run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

// Reads the bytes untranslated. A file that cannot be opened gives an empty string, not an error,
// so a wrong path only shows in what the caller does with the text.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The temporary stream closes at the end of the statement, so the text is on disk before the
// program starts. It replaces an existing file but creates no folders.
void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Keeps a table's header line only.
void HeaderOnly(const fs::path& p) {
  const std::string t = Read(p);
  // The +1 keeps the newline: "a,b\n1,2\n" has it at index 3, so four characters, "a,b\n", stay.
  // The table must contain a newline, since npos + 1 wraps to 0 and would leave an empty file.
  Write(p, t.substr(0, t.find('\n') + 1));
}

// A "start-up stopped: " line of the output says `m`.
bool StopLineSays(const std::string& output, const std::string& m) {
  // Goes line by line so that the prefix and `m` must stand on the same line; rfind with position
  // 0 matches only at the line's start.
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("start-up stopped: ", 0) == 0 && line.find(m) != std::string::npos) return true;
  return false;
}

struct BrokenData : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("brawler_broken_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path assets = dir / "assets";
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  testing_support::ProgramRun StartUp(const std::function<void(const fs::path&)>& breakIt) {
    // Each call starts from a fresh copy, so one case's fault cannot show up in the next. The old
    // copy has to go first because fs::copy, given no overwrite option, fails on files that
    // already exist.
    fs::remove_all(assets);
    fs::copy(BRAWLER_ASSETS_DIR, assets, fs::copy_options::recursive);
    breakIt(assets);
    // The time limit ends a run whose start-up wrongly succeeds. Logging is off, so the stop lines
    // must reach the output without it.
    return testing_support::RunProgram("--headless --log-level off --seconds 30 --mode normal --assets " +
                                       assets.string() + " --data-dir " + (dir / "data").string());
  }
};

TEST_F(BrokenData, EachFaultStopsStartUpNamingItsFile) {
  // Well-formed JSON, so only its depth can be at fault: 10,000 openings of 24 characters, the
  // innermost "{}" and 10,000 closings of 2 make 260,002 characters.
  const std::string deep = [] {
    std::string s;
    for (int i = 0; i < 10000; ++i) s += R"({"name":"N","children":[)";
    s += "{}";
    for (int i = 0; i < 10000; ++i) s += "]}";
    return s;
  }();
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> breakIt;
    std::vector<std::string> messages;
  } cases[] = {
      {"a template cycle",
       [](const fs::path& a) {
         Write(a / "Prefabs/Prop/LoopA.json", R"({"name":"A","children":[{"template":"Prefabs/Prop/LoopB"}]})");
         Write(a / "Prefabs/Prop/LoopB.json", R"({"name":"B","children":[{"template":"Prefabs/Prop/LoopA"}]})");
       },
       {"template cycle: Prefabs/Prop/LoopA.json includes Prefabs/Prop/LoopB.json includes Prefabs/Prop/LoopA.json"}},
      {"a 10,000-deep chain",
       [&](const fs::path& a) { Write(a / "Prefabs/Prop/Deep.json", deep); },
       {"Prefabs/Prop/Deep.json", "nest deeper than"}},
      {"an unparsable effect template",
       [](const fs::path& a) {
         const fs::path p = a / "Prefabs/Effect/Effect_Jump.json";
         const std::string t = Read(p);
         // Half the text leaves the outer brace unclosed, so no parser can accept it.
         Write(p, t.substr(0, t.size() / 2));
       },
       {"Prefabs/Effect/Effect_Jump.json"}},
      {"an unparsable Enemy.json",
       [](const fs::path& a) { Write(a / "Prefabs/Enemy.json", "{\"name\": \"Enemy\",,}"); },
       {"Prefabs/Enemy.json"}},
      {"an empty tower defence wave table",
       [](const fs::path& a) { HeaderOnly(a / "Table/Table_TowerDefenceWaveList.csv"); },
       {"Table_TowerDefenceWaveList.csv: the table has no rows"}},
      {"an empty team survival wave table",
       [](const fs::path& a) { HeaderOnly(a / "Table/Table_TeamSurvivalModeWaveList.csv"); },
       {"Table_TeamSurvivalModeWaveList.csv: the table has no rows"}},
      {"an empty tournament and reward table",
       [](const fs::path& a) {
         HeaderOnly(a / "Table/Table_Tournament.csv");
         HeaderOnly(a / "Table/Table_TournamentReward.csv");
       },
       {"Table_Tournament.csv: the table has no rows", "Table_TournamentReward.csv: the table has no rows"}},
      {"a damaged Prefab cell",
       [](const fs::path& a) {
         const fs::path p = a / "Table/Table_Character.csv";
         std::string t = Read(p);
         // The 30 characters are the whole shipped path. The byte 0xFF never occurs in valid
         // UTF-8. If the shipped cell changes, find returns npos and replace throws.
         t.replace(t.find("Prefabs/Character/Character_02"), 30, "Prefabs/Character/Charact\xff_02");
         Write(p, t);
       },
       {"Table_Character.csv line 3, column \"Prefab\""}},
      {"two faults at once",
       [](const fs::path& a) {
         // Both faults go into one run, and both must be reported: start-up may not stop checking
         // at the first.
         Write(a / "Prefabs/Effect/Effect_Attack.json", "[");
         HeaderOnly(a / "Table/Table_StageModeWaveList.csv");
       },
       {"Prefabs/Effect/Effect_Attack.json", "Table_StageModeWaveList.csv: the table has no rows"}},
      {"a game scene placing a manager the game does not build",
       [](const fs::path& a) {
         const fs::path p = a / "Scenes/Game.json";
         std::string t = Read(p);
         // Replaces exactly the 19 characters of the name pair, so the search depends on the
         // file's single space after the colon.
         t.replace(t.find("\"name\": \"ItemTally\""), 19, "\"name\": \"ItemCount\"");
         Write(p, t);
       },
       {"Scenes/Game.json places 'ItemCount', which the game does not build"}},
  };
  // The checks are EXPECTs, so a failing case does not hide the ones after it.
  for (const auto& c : cases) {
    const auto r = StartUp(c.breakIt);
    EXPECT_EQ(r.exitCode, 1) << c.name << "\n" << r.output;
    EXPECT_EQ(r.output.find("StartGame"), std::string::npos) << c.name << ": nothing is played";
    for (const std::string& m : c.messages) EXPECT_TRUE(StopLineSays(r.output, m)) << c.name << ": " << m << "\n" << r.output;
  }
}

}  // namespace
