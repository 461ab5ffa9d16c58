// Loading the game tables: the shipped rows, the lookups and their answers for missing keys,
// the level and nickname draws, and the one clear error of a table that cannot be loaded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "core/game_scene.h"
#include "data/CSVReader.h"
#include "data/TableData.h"
#include "data/TableManager.h"
#include "platform/scene/log.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"

namespace {

namespace fs = std::filesystem;
using data::TableManager;

// While one of these lives, log lines land in its three lists by level. Whatever is neither an
// error nor a warning goes to infos. The tests count the entries to prove how many reports a load
// made.
struct LogCapture {
  std::vector<std::string> errors, warnings, infos;
  // The hook is a plain function, so the capture that receives the line comes in through the user
  // pointer given at registration. The text is a view, so it is copied into a string of the list
  // before the call returns.
  static void Hook(plat::LogLevel level, std::string_view text, void* user) {
    auto* self = static_cast<LogCapture*>(user);
    (level == plat::LogLevel::Error ? self->errors : level == plat::LogLevel::Warning ? self->warnings : self->infos)
        .emplace_back(text);
  }
  // The address of this object is handed out here, so it must stay in place for as long as the
  // hook is set.
  LogCapture() { plat::SetLogHook(&Hook, this); }
  // Without this, the next log line after the test would be written into a destroyed object. The
  // hook is cleared rather than put back to an earlier one, so two captures cannot be nested.
  ~LogCapture() { plat::SetLogHook(nullptr, nullptr); }
};

// A copy of the shipped tables and nickname asset in a folder of its own, where a test may
// replace or remove files, and a scene that reads from it.
class TablesFixture : public testing::Test {
 protected:
  // The folder name joins the process id with a counter that grows at each call. Test processes
  // running side by side therefore stay apart, and so do repeated SetUp calls inside one test.
  void SetUp() override {
    static int counter = 0;
    dir_ = fs::temp_directory_path() / ("brawler_tables_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    // Process ids come round again, and the copies below fail on files that already exist, so a
    // folder left by an earlier run is removed first.
    fs::remove_all(dir_);
    // Copying a single file does not create its parent folder, so Prefabs is made by hand. The
    // recursive copy creates Table itself.
    fs::create_directories(dir_ / "Prefabs");
    fs::copy(fs::path(BRAWLER_ASSETS_DIR) / "Table", dir_ / "Table", fs::copy_options::recursive);
    fs::copy_file(fs::path(BRAWLER_ASSETS_DIR) / "Prefabs" / "TableData.json", dir_ / "Prefabs" / "TableData.json");
  }
  // Goes against the order of building: the scope was made on the scene, and the scene points at
  // the resources. The reset pointers are null afterwards, which is what makes the next Tables()
  // call build a new scene.
  void TearDown() override {
    scope_.reset();
    scene_.reset();
    res_.reset();
    fs::remove_all(dir_);
  }

  // Replaces the whole file. The stream is a temporary, closed at the end of the statement, so the
  // text is in the file before a following load opens it.
  void Write(const std::string& relative, const std::string& text) {
    std::ofstream(dir_ / relative, std::ios::binary | std::ios::trunc) << text;
  }

  // Builds the scene (after the files are in place) and answers its table manager.
  TableManager& Tables() {
    // The scene is built at the first call and reused after that, so a test can load and then ask
    // for the same manager again. TearDown ends this, and a reference taken before it must not be
    // used afterwards.
    if (!scene_) {
      res_ = std::make_unique<plat::Resources>(dir_);
      scene_ = std::make_unique<plat::Scene>(7);
      scene_->SetResources(res_.get());
      scope_ = std::make_unique<core::GameSceneScope>(scene_.get(), core::Managers::onDemand);
    }
    return *TableManager::instance();
  }

  // Runs a full load and counts the two callbacks.
  void Load() {
    // The callbacks count instead of setting a flag, so a callback that runs twice shows up as 2.
    Tables().LoadGameTable([this] { ++finished; }, [this](const std::string& m) {
      ++failed;
      failMessage = m;
    });
  }

  // SetUp does not touch these counters. A test that calls SetUp again by itself has to clear
  // them.
  int finished = 0;
  int failed = 0;
  std::string failMessage;
  // Being a member, the capture is in place before SetUp runs and stays through TearDown. It keeps
  // its lines when a test rebuilds the scene.
  LogCapture log;
  fs::path dir_;

 private:
  // Members are destroyed from the last to the first, so this declaration order gives scope,
  // scene, resources, the same order as TearDown.
  std::unique_ptr<plat::Resources> res_;
  std::unique_ptr<plat::Scene> scene_;
  std::unique_ptr<core::GameSceneScope> scope_;
};

// These fifteen columns are shared by the three wave tables. The stage table puts a StageNo column
// in front, so its rows need the stage number before the text of WaveRow.
const std::string kWaveHeader =
    "Wave,PrefabIndex,EnemyAmount,EnemyAttackLv,EnemyDefenceLv,Character01,Character02,Character03,"
    "Character04,Character05,Character06,Character07,Character08,RewardGold,RewardExp\n";

// Fills the fifteen columns of the header in order. WaveRow(3, 4) gives
// "3,0,4,1,1,1,2,3,4,5,6,7,8,10,5": prefab index 0, four enemies, both enemy levels 1, characters
// 1 to 8, 10 gold and 5 experience.
std::string WaveRow(int wave, int amount) {
  return std::to_string(wave) + ",0," + std::to_string(amount) + ",1,1,1,2,3,4,5,6,7,8,10,5\n";
}

// Runs on the shipped files unchanged, so an edit to the game's balance has to keep the rules
// checked here.
TEST_F(TablesFixture, ShippedTablesLoadOnceAndPlayWell) {
  Load();
  TableManager& t = Tables();
  ASSERT_EQ(failed, 0) << failMessage;
  EXPECT_EQ(finished, 1);
  // The count of tables still to load: 0 after a clean load, while two broken tables leave it at 2
  // in a later test.
  EXPECT_EQ(t.loadCount, 0);
  EXPECT_EQ(t.loadList.size(), 10u);
  EXPECT_TRUE(log.errors.empty());
  // Searching backwards from position 0 can match at the very start and nowhere else, so this is a
  // test for a prefix.
  EXPECT_TRUE(std::any_of(log.infos.begin(), log.infos.end(), [](auto& s) { return s.rfind("LoadGameTable ", 0) == 0; }));

  // Characters numbered 1, 2, 3 … in table order; free ones, advert ones with rising unlock
  // grades, tournament ones with an acquire condition; every one with a model path.
  ASSERT_GE(t.characterList.size(), 12u);
  // The expected number advances with each row, so a gap in the numbering fails. The last grade
  // starts at 0, so the first advert character must need at least grade 1.
  int expectedNo = 1, lastAdGrade = 0;
  std::set<int> kinds;
  for (const auto& [no, c] : t.characterList) {
    EXPECT_EQ(no, expectedNo++);
    EXPECT_FALSE(c.Name.empty());
    char prefab[64];
    // The number is padded to two digits: character 3 must have the path
    // "Prefabs/Character/Character_03".
    std::snprintf(prefab, sizeof prefab, "Prefabs/Character/Character_%02d", no);
    EXPECT_EQ(c.Prefab, prefab);
    kinds.insert(c.AcquireType);
    if (c.AcquireType == 1) {
      // Strictly greater, so no two advert characters share an unlock grade.
      EXPECT_GT(c.UnlockGrade, lastAdGrade);
      lastAdGrade = c.UnlockGrade;
    }
    if (c.AcquireType == 2) {
      EXPECT_FALSE(c.Desc.empty());
    }
  }
  // Comparing whole sets fails both when one of the three kinds is missing and when an unknown
  // kind turns up.
  EXPECT_EQ(kinds, (std::set<int>{0, 1, 2}));
  // An advert character above the highest grade could never be unlocked by grade.
  EXPECT_LE(lastAdGrade, t.MaxGradeLv());

  // Level prices rise; grades begin at 0 experience and need more each time.
  ASSERT_GE(t.abilityList.size(), 30u);
  // Starts at 2 because each level is compared with the one before it. Levels are looked up by
  // number, so a hole in the numbering answers null and stops the test before the price is read.
  for (int lv = 2; lv <= static_cast<int>(t.abilityList.size()); ++lv) {
    ASSERT_NE(t.GetAbilityInfo(lv), nullptr);
    EXPECT_GT(t.GetAbilityInfo(lv)->AttackPrice, t.GetAbilityInfo(lv - 1)->AttackPrice);
    EXPECT_GT(t.GetAbilityInfo(lv)->DefencePrice, t.GetAbilityInfo(lv - 1)->DefencePrice);
  }
  ASSERT_GE(t.MaxGradeLv(), 30);
  EXPECT_EQ(t.GetGradeExp(1), 0);
  for (int g = 2; g <= t.MaxGradeLv(); ++g) {
    // The experience needed to get from grade g - 1 to g. Totals of 0, 100, 250 give steps of 100
    // and 150 and pass, while 0, 100, 150 fails because the second step shrinks to 50.
    const int step = t.GetGradeExp(g) - t.GetGradeExp(g - 1);
    EXPECT_GT(step, 0) << g;
    // Grade 2 has no earlier step to compare with, so the comparison begins at grade 3.
    if (g > 2) {
      EXPECT_GE(step, t.GetGradeExp(g - 1) - t.GetGradeExp(g - 2)) << g;
    }
  }

  // Every grade has computer-fighter levels that the level tables can price.
  const int maxLv = static_cast<int>(t.abilityList.size());
  for (int g = 1; g <= t.MaxGradeLv(); ++g) {
    const auto* ai = t.aiCharacterList.Find(g);
    ASSERT_NE(ai, nullptr) << g;
    EXPECT_GE(ai->AttackLvMin, 1);
    EXPECT_LE(ai->AttackLvMin, ai->AttackLvMax);
    // One past the last level is allowed because a draw leaves out the upper end: with 30 levels,
    // a maximum of 31 draws 30 at most.
    EXPECT_LE(ai->AttackLvMax, maxLv + 1);
    EXPECT_GE(ai->DefenceLvMin, 1);
    EXPECT_LE(ai->DefenceLvMin, ai->DefenceLvMax);
    EXPECT_LE(ai->DefenceLvMax, maxLv + 1);
  }

  // Stages 1 … MaxStageNo each have 1 to 5 waves, and a stage is no easier than the one before:
  // it brings more enemies, or as many with a first wave at least as strong.
  ASSERT_GE(t.MaxStageNo(), 30);
  for (int s = 1; s <= t.MaxStageNo(); ++s) {
    const int n = t.GetStageModeWaveLength(s);
    EXPECT_GE(n, 1) << s;
    EXPECT_LE(n, 5) << s;
    // Waves are asked for by their position in the stage, counted from 1 up to the length, so both
    // ends of the range are covered.
    for (int w = 1; w <= n; ++w) {
      const auto* info = t.GetStageModeWaveInfo(s, w);
      ASSERT_NE(info, nullptr);
      EXPECT_EQ(info->StageNo, s);
      EXPECT_GE(info->EnemyAmount, 1);
      // A slot naming an unknown character would leave the wave without a fighter to show, so each
      // slot is looked up.
      for (int c : info->Character) EXPECT_NE(t.GetCharacterInfo(c), nullptr);
    }
    if (s > 1) {
      // Adds up the enemies over the waves of one stage, so a stage may spread the same number
      // over more or fewer waves.
      const auto enemies = [&](int stage) {
        int sum = 0;
        for (int w = 1; w <= t.GetStageModeWaveLength(stage); ++w) sum += t.GetStageModeWaveInfo(stage, w)->EnemyAmount;
        return sum;
      };
      const int now = enemies(s), before = enemies(s - 1);
      EXPECT_GE(now, before) << s;
      // The first wave's attack level matters in a tie alone. A stage with 13 enemies after one
      // with 12 passes whatever its level is.
      if (now == before) {
        EXPECT_GE(t.GetStageModeWaveInfo(s, 1)->EnemyAttackLv, t.GetStageModeWaveInfo(s - 1, 1)->EnemyAttackLv) << s;
      }
    }
  }
  ASSERT_GE(t.towerDefenceWaveList.size(), 10u);
  ASSERT_GE(t.teamSurvivalWaveList.size(), 10u);
  // The size checks above do not prove that the numbers 1 to 10 are there, since the waves are
  // found by their Wave value.
  for (int w = 1; w <= 10; ++w) {
    EXPECT_NE(t.GetTowerDefenceWaveInfo(w), nullptr);
    EXPECT_NE(t.GetTeamSurvivalWaveInfo(w), nullptr);
  }

  // Tournament: at least 5 rounds; reward steps 1 … N mixing gold and tournament characters.
  EXPECT_GE(t.GetMaxTournamentRound(), 5);
  ASSERT_GE(t.GetTournamentRewardCount(), 5);
  std::set<int> rewardTypes;
  for (int step = 1; step <= t.GetTournamentRewardCount(); ++step) {
    const auto* r = t.GetTournamentRewardInfo(step);
    ASSERT_NE(r, nullptr);
    // A step past the end answers the last row instead of null, so a non-null result alone proves
    // little. The Step value shows that the row really belongs to the step asked for.
    EXPECT_EQ(r->Step, step);
    EXPECT_TRUE(r->Prefab.empty());
    rewardTypes.insert(r->RewardType);
    // Type 1 gives the character whose number stands in RewardItem, and it must be one that is
    // acquired by tournament. For the other type the amount counts and must be above zero.
    if (r->RewardType == 1) {
      ASSERT_NE(t.GetCharacterInfo(r->RewardItem), nullptr);
      EXPECT_EQ(t.GetCharacterInfo(r->RewardItem)->AcquireType, 2);
    } else {
      EXPECT_GT(r->RewardAmount, 0);
    }
  }
  EXPECT_EQ(rewardTypes, (std::set<int>{1, 2}));
  // The last step repeats for every later tournament, so it must not be a character.
  EXPECT_EQ(t.GetTournamentRewardInfo(t.GetTournamentRewardCount())->RewardType, 2);

  // At least 100 distinct nicknames, and the same ones in the table file of the other path.
  ASSERT_GE(t.UserNickNameList.size(), 100u);
  // A set drops duplicates, so equal sizes mean that no name occurs twice.
  EXPECT_EQ(std::set<std::string>(t.UserNickNameList.begin(), t.UserNickNameList.end()).size(), t.UserNickNameList.size());
  // A copy, because the reload below fills the same list again.
  const std::vector<std::string> fromAsset = t.UserNickNameList;
  // With the flag at 0 the names come from Table/Table_UserName.csv instead of the asset.
  t.loadModeFlag = 0;
  t.LoadNickNameTable();
  EXPECT_EQ(t.UserNickNameList, fromAsset);
  ASSERT_NE(t.tableData.get(), nullptr);
  // This path fills the asset's own rows as well as the manager's list, so both are compared.
  ASSERT_EQ(t.tableData->nickNameTable.size(), fromAsset.size());
  EXPECT_EQ(t.tableData->nickNameTable.back().nickName, fromAsset.back());
  // Reloading the nicknames by themselves must not report the whole load as finished a second
  // time.
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(log.errors.empty());
}

TEST_F(TablesFixture, StageWavesFollowFileOrderAndRepeatedWavesAreSkipped) {
  // Stage 4 gets its waves in the order 3, 1, 2, with a row of stage 9 in between, so the rows of
  // a stage need neither sorting nor standing together.
  Write("Table/Table_StageModeWaveList.csv",
        "StageNo," + kWaveHeader + "4," + WaveRow(3, 3) + "4," + WaveRow(1, 1) + "9," + WaveRow(1, 5) + "4," + WaveRow(2, 2));
  Write("Table/Table_TowerDefenceWaveList.csv", kWaveHeader + WaveRow(1, 2) + WaveRow(2, 3) + WaveRow(2, 7));
  Write("Table/Table_TeamSurvivalModeWaveList.csv", kWaveHeader + WaveRow(5, 4) + WaveRow(5, 6));
  Load();
  TableManager& t = Tables();
  ASSERT_EQ(finished, 1) << failMessage;
  // The highest stage number, not the number of stages: there are two stages here, 4 and 9.
  EXPECT_EQ(t.MaxStageNo(), 9);
  EXPECT_EQ(t.GetStageModeWaveLength(4), 3);
  // A stage number in the gap has no waves and answers 0.
  EXPECT_EQ(t.GetStageModeWaveLength(5), 0);
  ASSERT_NE(t.GetStageModeWaveInfo(4, 1), nullptr);
  // The second argument is a position counted from 1, not a wave number. Position 1 of stage 4 is
  // the row written first, whose Wave is 3.
  EXPECT_EQ(t.GetStageModeWaveInfo(4, 1)->Wave, 3);
  EXPECT_EQ(t.GetStageModeWaveInfo(4, 2)->Wave, 1);
  EXPECT_EQ(t.GetStageModeWaveInfo(4, 3)->Wave, 2);
  // Positions 0 and 4 lie just outside the three waves of stage 4, and both answer null.
  EXPECT_EQ(t.GetStageModeWaveInfo(4, 0), nullptr);
  EXPECT_EQ(t.GetStageModeWaveInfo(4, 4), nullptr);
  EXPECT_EQ(t.GetStageModeWaveInfo(5, 1), nullptr);
  // The array counts from 0, so index 7 is the column Character08.
  EXPECT_EQ(t.GetStageModeWaveInfo(4, 1)->Character[7], 8);

  EXPECT_EQ(t.towerDefenceWaveList.size(), 2u);
  EXPECT_EQ(t.GetTowerDefenceWaveInfo(2)->EnemyAmount, 3);  // the first row of wave 2 stays
  EXPECT_EQ(t.GetTowerDefenceWaveInfo(3), nullptr);
  EXPECT_EQ(t.teamSurvivalWaveList.size(), 1u);
  EXPECT_EQ(t.GetTeamSurvivalWaveInfo(5)->EnemyAmount, 4);
  // One warning for each skipped row, wave 2 of the tower table and wave 5 of the survival table.
  // A repeated wave does not stop the load, unlike a repeated key in the other tables.
  EXPECT_EQ(log.warnings.size(), 2u);
}

TEST_F(TablesFixture, LevelDrawsStayInTheirRange) {
  // Grade 1 has real ranges, 3 to 5 and 6 to 9. Grade 2 has equal ends, which leaves nothing to
  // draw between.
  Write("Table/Table_AICharacter.csv",
        "Grade,AttackLvMin,AttackLvMax,DefenceLvMin,DefenceLvMax\n1,3,5,6,9\n2,4,4,2,2\n");
  Load();
  TableManager& t = Tables();
  ASSERT_EQ(finished, 1) << failMessage;
  std::set<int> attack, defence;
  // With an even draw from at most three values, the chance that 300 draws miss one of them is
  // practically nil, so the sets below can be compared exactly.
  for (int i = 0; i < 300; ++i) {
    attack.insert(t.GetAIAttackLv(1));
    defence.insert(t.GetAIDefenceLv(1));
    // Equal ends answer that value itself, although the upper end is otherwise left out.
    EXPECT_EQ(t.GetAIAttackLv(2), 4);
    EXPECT_EQ(t.GetAIDefenceLv(2), 2);
  }
  // The lower end is included and the upper end is not: 3 to 5 draws 3 or 4, and 6 to 9 draws 6, 7
  // or 8.
  EXPECT_EQ(attack, (std::set<int>{3, 4}));
  EXPECT_EQ(defence, (std::set<int>{6, 7, 8}));
  // A grade without a row, above the table or below it, answers level 1.
  EXPECT_EQ(t.GetAIAttackLv(3), 1);
  EXPECT_EQ(t.GetAIDefenceLv(0), 1);
}

TEST_F(TablesFixture, NicknameDrawsMostlyFromTheList) {
  // With a single name in the list, any other answer must be a made-up one.
  Write("Prefabs/TableData.json",
        R"({"name":"TableData","components":[{"type":"TableData","nickNameTable":[{"nickName":"OnlyOne"}]}]})");
  Load();
  TableManager& t = Tables();
  ASSERT_EQ(finished, 1) << failMessage;
  int fromList = 0;
  const int draws = 4000;
  for (int i = 0; i < draws; ++i) {
    const std::string n = t.GetNickName();
    if (n == "OnlyOne") {
      ++fromList;
      continue;
    }
    // Stops the test on a wrong prefix, because the number is read from the seventh character on
    // and std::stoi throws when it finds no digits.
    ASSERT_EQ(n.rfind("Player", 0), 0u) << n;
    const int number = std::stoi(n.substr(6));
    EXPECT_GE(number, 1000);
    EXPECT_LT(number, 99999);
    // Building the name again catches leading zeros and trailing text, both of which std::stoi
    // accepts silently.
    EXPECT_EQ(n, "Player" + std::to_string(number));
  }
  // The limits are 3720 and 3880 of 4000 draws, around a share of 95 percent. At that share the
  // spread is about 14 draws, so chance alone hardly ever leaves the limits.
  EXPECT_GT(fromList, draws * 93 / 100);
  EXPECT_LT(fromList, draws * 97 / 100);
}

TEST_F(TablesFixture, MissingKeyAnswers) {
  // The unlock grades are 1, 4, 9 and 1, so the lookups below meet grades below, on, between and
  // above them.
  Write("Table/Table_Character.csv",
        "CharacterNo,Name,AccuireType,Price,UnlockGrade,Prefab,Desc\n"
        "1,007,0,0,1,Prefabs/Character/Character_01,\n"
        "2,B,1,100,4,Prefabs/Character/Character_02,\n"
        "3,C,1,100,9,Prefabs/Character/Character_03,\n"
        "4,D,2,0,1,Prefabs/Character/Character_04,\"Win, then win again\"\n");
  Write("Table/Table_TournamentReward.csv",
        "Step,RewardType,RewardItem,RewardAmount\n1,2,0,100\n2,1,4,0\n3,2,0,300\n4,2,0,400\n5,2,0,500\n");
  Load();
  TableManager& t = Tables();
  ASSERT_EQ(finished, 1) << failMessage;
  EXPECT_EQ(t.GetCharacterInfo(1)->Name, "7");  // a number in a text column in its plain form
  EXPECT_EQ(t.GetCharacterInfo(4)->Desc, "Win, then win again");
  EXPECT_EQ(t.GetCharacterInfo(5), nullptr);

  // Each row holds a grade, the number of the next character to unlock, and the nearest unlock
  // grade already reached. At grade 4, character 2 has just been reached, so the next is character
  // 3 and the reached grade is 4. Either answer is -1 when there is none.
  const int unlockCases[][3] = {{0, 1, -1}, {1, 2, 1}, {3, 2, 1}, {4, 3, 4}, {8, 3, 4}, {9, -1, 9}, {50, -1, 9}};
  for (auto [grade, next, prev] : unlockCases) {
    EXPECT_EQ(t.GetCharacterUnlockList(grade), next) << grade;
    EXPECT_EQ(t.GetPrevUnlockCharacterGrade(grade), prev) << grade;
  }

  // A missing grade answers -1, because 0 is the real experience of grade 1.
  EXPECT_EQ(t.GetGradeExp(t.MaxGradeLv() + 1), -1);
  EXPECT_EQ(t.GetGradeExp(0), -1);
  EXPECT_EQ(t.GetAbilityInfo(static_cast<int>(t.abilityList.size()) + 1), nullptr);
  EXPECT_EQ(t.GetTournamentInfo(t.GetMaxTournamentRound() + 1), nullptr);
  EXPECT_EQ(t.GetTowerDefenceWaveInfo(0), nullptr);
  EXPECT_EQ(t.GetTeamSurvivalWaveInfo(1000), nullptr);
  ASSERT_NE(t.GetTournamentRewardInfo(7), nullptr);
  // Steps outside the table, 7 above and 0 below, answer the last row, step 5.
  EXPECT_EQ(t.GetTournamentRewardInfo(7)->Step, 5);
  EXPECT_EQ(t.GetTournamentRewardInfo(0)->Step, 5);
  EXPECT_EQ(t.GetTournamentRewardInfo(2)->RewardItem, 4);
}

// Each way a table can be broken: one error line naming the file, the line and the column;
// the completion callback never runs; the failure callback runs once with that line.
TEST_F(TablesFixture, EachFailureNamesFileLineAndColumn) {
  struct Case {
    const char* what;
    const char* file;     // replaced (nullptr text: removed)
    const char* text;
    std::vector<std::string> expect;  // pieces of the message
  };
  const std::vector<Case> cases = {
      {"missing file", "Table/Table_AbilityInfo.csv", nullptr, {"Table/Table_AbilityInfo.csv", "cannot be read"}},
      {"missing column",
       "Table/Table_Tournament.csv",
       "Round,AttackLv\n1,2\n",
       {"Table/Table_Tournament.csv line 2", "column \"DefenceLv\"", "no such cell"}},
      {"short line", "Table/Table_LvExp.csv", "Lv,Exp\n1,0\n2\n", {"Table/Table_LvExp.csv line 3", "column \"Exp\""}},
      {"empty integer",
       "Table/Table_AbilityInfo.csv",
       "Lv,AttackPrice,DefencePrice\n1,0,0\n2,,5\n",
       {"Table/Table_AbilityInfo.csv line 3", "column \"AttackPrice\"", "empty"}},
      {"text integer",
       "Table/Table_Character.csv",
       "CharacterNo,Name,AccuireType,Price,UnlockGrade,Prefab,Desc\n1,A,0,cheap,1,P,\n",
       {"Table/Table_Character.csv line 2", "column \"Price\"", "\"cheap\" is not a whole number"}},
      {"fraction",
       "Table/Table_AICharacter.csv",
       "Grade,AttackLvMin,AttackLvMax,DefenceLvMin,DefenceLvMax\n1,1,2,1,2\n2,1.5,2,1,2\n",
       {"Table/Table_AICharacter.csv line 3", "column \"AttackLvMin\"", "\"1.5\""}},
      {"wave column",
       "Table/Table_TowerDefenceWaveList.csv",
       "Wave,PrefabIndex\n1,0\n",
       {"Table/Table_TowerDefenceWaveList.csv line 2", "column \"EnemyAmount\""}},
      {"repeated character",
       "Table/Table_Character.csv",
       "CharacterNo,Name,AccuireType,Price,UnlockGrade,Prefab,Desc\n1,A,0,0,1,P,\n1,B,0,0,1,P,\n",
       {"Table/Table_Character.csv line 3", "column \"CharacterNo\"", "key 1 is repeated"}},
      {"repeated level",
       "Table/Table_AbilityInfo.csv",
       "Lv,AttackPrice,DefencePrice\n1,0,0\n2,5,5\n2,6,6\n",
       {"Table/Table_AbilityInfo.csv line 4", "column \"Lv\"", "key 2"}},
      {"repeated grade",
       "Table/Table_AICharacter.csv",
       "Grade,AttackLvMin,AttackLvMax,DefenceLvMin,DefenceLvMax\n1,1,2,1,2\n1,1,2,1,2\n",
       {"Table/Table_AICharacter.csv line 3", "column \"Grade\""}},
      {"repeated round",
       "Table/Table_Tournament.csv",
       "Round,AttackLv,DefenceLv\n1,1,1\n1,1,1\n",
       {"Table/Table_Tournament.csv line 3", "column \"Round\""}},
      {"repeated step",
       "Table/Table_TournamentReward.csv",
       "Step,RewardType,RewardItem,RewardAmount\n1,2,0,5\n2,2,0,5\n1,2,0,5\n",
       {"Table/Table_TournamentReward.csv line 4", "column \"Step\""}},
      {"repeated grade experience",
       "Table/Table_LvExp.csv",
       "Lv,Exp\n1,0\n2,10\n2,20\n",
       {"Table/Table_LvExp.csv line 4", "column \"Lv\""}},
      {"empty nickname list",
       "Prefabs/TableData.json",
       R"({"name":"TableData","components":[{"type":"TableData","nickNameTable":[]}]})",
       {"Prefabs/TableData", "nickname list", "empty"}},
      {"missing nickname asset", "Prefabs/TableData.json", nullptr, {"Prefabs/TableData", "missing"}},
      {"an empty line inside a table",
       "Table/Table_LvExp.csv",
       "Lv,Exp\n1,0\n\n2,10\n3,20\n",
       {"Table/Table_LvExp.csv: line 3 is empty, which ends the table, but line 4 holds a row"}},
      {"a line starting with a comma inside a table",
       "Table/Table_AbilityInfo.csv",
       "Lv,AttackPrice,DefencePrice\n1,0,0\n,,\n2,5,5\n\n\n",
       {"line 3 begins with a comma", "line 4"}},
      {"below the range",
       "Table/Table_AbilityInfo.csv",
       "Lv,AttackPrice,DefencePrice\n1,0,0\n2,-2147483700,5\n",
       {"Table/Table_AbilityInfo.csv line 3", "column \"AttackPrice\"", "\"-2147483700\" is out of the range"}},
      {"past the range as a fraction",
       "Table/Table_Tournament.csv",
       "Round,AttackLv,DefenceLv\n1,3e9,1\n",
       {"Table/Table_Tournament.csv line 2", "column \"AttackLv\"", "\"3e9\" is out of the range"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The framework calls these two once per test, so the loop calls them itself to give each case
    // untouched files and a new scene.
    TearDown();
    SetUp();
    // Left over from the case before, since these belong to the fixture and outlive the rebuilt
    // scene.
    finished = failed = 0;
    failMessage.clear();
    log.errors.clear();
    if (c.text) Write(c.file, c.text);
    else fs::remove(dir_ / c.file);
    Load();
    // Taken anew in each case, as the manager of the previous case went with its scene.
    TableManager& t = Tables();
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(failed, 1);
    // Must hold before the first entry is read. The same text has to reach the log, the callback
    // and lastError.
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0], failMessage);
    EXPECT_EQ(t.lastError(), failMessage);
    EXPECT_TRUE(t.loadFailed());
    for (const std::string& piece : c.expect) EXPECT_NE(failMessage.find(piece), std::string::npos) << failMessage;
  }
}

TEST_F(TablesFixture, RowsBeforeABadRowStayAndOtherTablesStillLoad) {
  Write("Table/Table_LvExp.csv", "Lv,Exp\n1,0\n2,10\n3,x\n4,30\n");
  Write("Table/Table_Tournament.csv", "Round,AttackLv,DefenceLv\n1,1,1\n1,1,1\n");
  Load();
  TableManager& t = Tables();
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(failed, 1);  // one report for the whole load, with the first problem
  EXPECT_NE(failMessage.find("Table/Table_LvExp.csv line 4"), std::string::npos) << failMessage;
  // The log gets a line for each broken table, while the callback runs once for the load.
  EXPECT_EQ(log.errors.size(), 2u);
  EXPECT_EQ(t.LvExpList.size(), 2u);
  EXPECT_EQ(t.MaxGradeLv(), 2);
  EXPECT_EQ(t.tournamentList.size(), 1u);
  // A broken table is not counted off, so two remain and the load never counts as finished.
  EXPECT_EQ(t.loadCount, 2);
  EXPECT_GE(t.GetTournamentRewardCount(), 5);  // loaded after the broken ones
}

TEST_F(TablesFixture, WholeNumbersWrittenAsFractionsRead) {
  // "3.0" is stored as a fraction whose text form is 3, so an integer column takes it.
  // So do an exponent and a fraction past what the shortest text of a float would keep.
  Write("Table/Table_Tournament.csv", "Round,AttackLv,DefenceLv\n1,3.0,\"2\"\n2,1e5,100000.0\n3,16777217.0,2.5e1\n");
  // Empty lines at the end are only the end.
  Write("Table/Table_LvExp.csv", "Lv,Exp\n1,0\n2,100\n\n\n");
  Load();
  ASSERT_EQ(finished, 1) << failMessage;
  EXPECT_EQ(Tables().GetTournamentInfo(1)->AttackLv, 3);
  // A quoted number is read like a bare one.
  EXPECT_EQ(Tables().GetTournamentInfo(1)->DefenceLv, 2);
  EXPECT_EQ(Tables().GetTournamentInfo(2)->AttackLv, 100000);
  EXPECT_EQ(Tables().GetTournamentInfo(2)->DefenceLv, 100000);
  // 16777217 is 2 to the 24th plus 1, the first whole number a float cannot hold. Read through a
  // float it would come out as 16777216.
  EXPECT_EQ(Tables().GetTournamentInfo(3)->AttackLv, 16777217) << "read exactly, not through a float";
  EXPECT_EQ(Tables().GetTournamentInfo(3)->DefenceLv, 25);
  EXPECT_EQ(Tables().MaxGradeLv(), 2);
}

TEST_F(TablesFixture, NicknamesFromTheTableFile) {
  Write("Table/Table_UserName.csv", "NickName\nAlpha\n\"Beta, Jr\"\n");
  // There is no Load() here: the nickname step is called directly, with an asset made by the test.
  TableManager& t = Tables();
  data::TableData* asset = t.gameObject()->AddComponent<data::TableData>();
  // One old name, so the check below can tell replacing from appending: two rows afterwards, not
  // three.
  asset->nickNameTable = {{"Old"}};
  t.SetTableData(asset);
  t.loadModeFlag = 0;
  t.LoadNickNameTable();
  // The comma inside the quotes belongs to the name and does not start a new cell.
  EXPECT_EQ(t.UserNickNameList, (std::vector<std::string>{"Alpha", "Beta, Jr"}));
  ASSERT_EQ(asset->nickNameTable.size(), 2u);
  EXPECT_EQ(asset->nickNameTable[1].nickName, "Beta, Jr");

  // A header without rows is an empty list, which counts as a failure just as it does for the
  // asset.
  Write("Table/Table_UserName.csv", "NickName\n");
  t.LoadNickNameTable();
  EXPECT_TRUE(t.loadFailed());
  EXPECT_NE(t.lastError().find("Table/Table_UserName.csv"), std::string::npos);
}

}  // namespace
