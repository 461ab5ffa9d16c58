// Keeps the ten game tables in memory for the whole run: loads them once at start-up and answers
// the rest of the game's lookups (waves, characters, level prices, grades, computer-fighter
// levels and nicknames, tournament rounds and rewards).
//
// Loading: LoadGameTable(finish, failed) runs the ten loaders in order. When every table is
// stored, `finish` is called once. When a table cannot be loaded (a missing file, a row without
// a column its loader reads, an integer cell that is empty, text or a fraction, a repeated key,
// no nicknames), one error line names the file, the line and the column, `finish` is never
// called, and once every loader has ended `failed` is called once with every such message, one a
// line (the first is kept in lastError()). A wave, tournament or reward table with no rows fails
// too: the mode it feeds could never be decided. Exactly one of the two callbacks is called.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "data/CSVReader.h"
#include "data/TableData.h"
#include "data/table_records.h"
#include "platform/scene/object.h"

namespace data {

class TableManager : public core::SceneSingleton<TableManager> {
  BRAWLER_COMPONENT(TableManager)
 public:
  using FailedCallback = std::function<void(const std::string& message)>;

  // Table files, as named under the shipped data folder (".csv" added when read).
  static constexpr const char* kStageModeWaveFile = "Table/Table_StageModeWaveList";
  static constexpr const char* kTowerDefenceWaveFile = "Table/Table_TowerDefenceWaveList";
  static constexpr const char* kTeamSurvivalWaveFile = "Table/Table_TeamSurvivalModeWaveList";
  static constexpr const char* kCharacterFile = "Table/Table_Character";
  static constexpr const char* kAbilityFile = "Table/Table_AbilityInfo";
  static constexpr const char* kUserNameFile = "Table/Table_UserName";
  static constexpr const char* kLvExpFile = "Table/Table_LvExp";
  static constexpr const char* kAICharacterFile = "Table/Table_AICharacter";
  static constexpr const char* kTournamentFile = "Table/Table_Tournament";
  static constexpr const char* kTournamentRewardFile = "Table/Table_TournamentReward";
  static constexpr const char* kTableDataPath = "Prefabs/TableData";

  // Loads every table; see the top of this file for the two callbacks.
  void LoadGameTable(std::function<void()> finish, FailedCallback failed = {});
  // Sets the nickname asset explicitly (otherwise the load takes "Prefabs/TableData").
  void SetTableData(TableData* table);

  // True once a load has ended in failure; lastError() is its first message.
  bool loadFailed() const { return failCount_ > 0; }
  const std::string& lastError() const { return lastError_; }
  // Every failure of the last load, in the order found.
  const std::vector<std::string>& failures() const { return failures_; }
  // The rows of a table as the last load read them ("Table/Table_Character"), for the checks
  // that name lines: read now when the load has not (empty when it cannot be read).
  const CSVRows& RowsRead(const char* file);
  // Lets the rows go once the checks have read them.
  void ForgetRowsRead() { rowsRead_.clear(); }

  // Lookups. Records are owned by the tables; a missing key answers nullptr unless noted.
  // The `wave`-th row (1-based, file order) of the stage.
  const TableStageModeWaveInfo* GetStageModeWaveInfo(int stageNo, int wave) const;
  int GetStageModeWaveLength(int stageNo) const;  // 0 for a stage without rows
  int MaxStageNo() const { return maxStageNo; }
  const TableTowerDefenceWaveInfo* GetTowerDefenceWaveInfo(int wave) const;
  const TableTeamSurvivalWaveInfo* GetTeamSurvivalWaveInfo(int wave) const;
  const TableCharacterInfo* GetCharacterInfo(int characterNo) const;
  // CharacterNo of the first character in table order whose UnlockGrade is above `grade`; -1 when none.
  int GetCharacterUnlockList(int grade) const;
  // The largest UnlockGrade not above `grade` over all characters; -1 when none.
  int GetPrevUnlockCharacterGrade(int grade) const;
  // nullptr for a level past the last row: the maximum level is reached.
  const TableAbilityInfo* GetAbilityInfo(int lv) const;
  // A name from the nickname list 95 times in 100, else "Player" and a number 1000 … 99998.
  std::string GetNickName() const;
  int GetGradeExp(int grade) const;  // cumulative experience at which `grade` begins; -1 when none
  int MaxGradeLv() const { return maxGradeLv; }
  // Random levels for a computer fighter of `grade` (minimum included, maximum excluded); 1
  // when the grade has no row.
  int GetAIAttackLv(int grade) const;
  int GetAIDefenceLv(int grade) const;
  const TableTournamentInfo* GetTournamentInfo(int round) const;
  int GetMaxTournamentRound() const { return static_cast<int>(tournamentList.size()); }
  // The step's reward; for a step that is not in the table, the step numbered like the row
  // count (the last one when steps run 1…N); nullptr (logged) when that one is missing too.
  const TableTournamentRewardInfo* GetTournamentRewardInfo(int count) const;
  int GetTournamentRewardCount() const { return static_cast<int>(tournamentRewardList.size()); }

  // The ten loaders, run in this order by LoadGameTable. Each counts itself finished in
  // loadCount when its table is stored, or counts a failure.
  void LoadStageModeWaveTable();
  void LoadTowerDefenceWaveTable();
  void LoadTeamSurvivalWaveTable();
  // Tower defence and team survival: waves keyed by their number, a repeated one skipped.
  void LoadKeyedWaveTable(const char* file, TableMap<TableWaveInfo>& list, const char* withoutWaves);
  void LoadCharacterTable();
  void LoadAbilityTable();
  // From the TableData asset when loadModeFlag is 1, else from "Table/Table_UserName".
  void LoadNickNameTable();
  void LoadLvExpTable();
  void LoadAICharacterTable();
  void LoadTournamentTable();
  void LoadTournamentRewardTable();

  // The tables, filled by the loaders and unchanged after the load.
  std::map<int, std::deque<TableStageModeWaveInfo>> stageModeWaveList;  // waves in file order
  TableMap<TableTowerDefenceWaveInfo> towerDefenceWaveList;
  TableMap<TableTeamSurvivalWaveInfo> teamSurvivalWaveList;
  TableMap<TableCharacterInfo> characterList;  // iterates in file order
  TableMap<TableAbilityInfo> abilityList;
  TableMap<TableAICharacterInfo> aiCharacterList;
  TableMap<TableTournamentInfo> tournamentList;
  TableMap<TableTournamentRewardInfo> tournamentRewardList;
  std::vector<std::string> UserNickNameList;
  TableMap<int32_t> LvExpList;  // grade -> cumulative experience, in file order

  std::vector<std::function<void()>> loadList;
  int loadCount = 0;  // loaders not yet finished
  std::function<void()> LoadFinish;
  int maxStageNo = 0;
  int maxGradeLv = 0;
  plat::Ref<TableData> tableData;
  int loadModeFlag = 0;  // 1 once a full load has started: nicknames come from tableData

 private:
  // Reads `file` and hands each row to `store`, which answers false at the first bad row;
  // false (the failure counted and logged) when the table cannot be stored whole, or when it
  // has no rows and `needed` says what cannot do without them.
  class CellReader;
  bool ReadTable(const char* file, const std::function<bool(CellReader&)>& store, const char* needed = nullptr);
  void LoaderFinished();
  void LoaderFailed(const std::string& message);
  void CheckLoadEnded();

  FailedCallback LoadFailed_;
  int failCount_ = 0;
  bool loadEnded_ = false;
  std::string lastError_;
  std::vector<std::string> failures_;
  std::map<std::string, CSVRows, std::less<>> rowsRead_;
};

}  // namespace data
