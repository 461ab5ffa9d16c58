/*
 * Walks the rows of the loaded tables and turns values that play could not use into messages
 * naming the file, the line and the column. CheckTableData hands the scene's TableManager to a
 * Checker, whose Run goes through the tables and gathers the messages in one list. Values and line
 * numbers come from the rows kept by the load, while table sizes and character lookups come from
 * the manager's own tables, so the check needs a load before it. Cells that WholeCell cannot read
 * are passed over.
 */
#include "data/TableDataCheck.h"

#include <set>

#include <fmt/format.h>

#include "core/GameTypes.h"
#include "data/TableManager.h"

namespace data {

// The result refers into the manager's store, which LoadGameTable clears, so a caller must not
// hold it across a load. The empty list is static because a reference to a local one would dangle.
const CSVRows& ReadTableRows(const char* file) {
  static const CSVRows kNone;
  TableManager* t = TableManager::instance();
  return t ? t->RowsRead(file) : kNone;
}

std::optional<int32_t> WholeCell(const CSVRow& row, const std::string& column) {
  const CSVValue* v = row.Find(column);
  if (!v) return std::nullopt;
  if (const int32_t* i = std::get_if<int32_t>(v)) return *i;
  // A cell typed as a fraction may still be whole: 3.0 is read again from its text and gives 3,
  // while 1.5 gives nothing, in step with what CellReader::Int accepts.
  auto t = row.texts.find(column);
  int32_t whole = 0;
  if (t == row.texts.end() || CSVReader::ParseWholeNumber(t->second, &whole) != CSVReader::Whole::Ok)
    return std::nullopt;
  return whole;
}

std::string CellFault(const char* file, const CSVRow& row, const std::string& column, const std::string& what) {
  return fmt::format("{}.csv line {}, column \"{}\": {}", file, row.line, column, what);
}

namespace {

class Checker {
 public:
  explicit Checker(const TableManager& t) : t_(t) {}

  // Runs once per Checker, because the return moves the fault list out.
  std::vector<std::string> Run() {
    // The loaders of these four tables accept a file without rows, so emptiness is caught here.
    // The wave, tournament and reward loaders give ReadTable a reason and refuse an empty table
    // themselves.
    NotEmpty(TableManager::kCharacterFile, t_.characterList.size(), "a first profile needs its free characters");
    NotEmpty(TableManager::kAbilityFile, t_.abilityList.size(), "the attack and defence prices come from it");
    NotEmpty(TableManager::kLvExpFile, t_.LvExpList.size(), "grades come from it");
    NotEmpty(TableManager::kAICharacterFile, t_.aiCharacterList.size(), "computer fighters take their levels from it");
    Characters();
    Grades();
    ComputerLevels();
    for (const char* file :
         {TableManager::kStageModeWaveFile, TableManager::kTowerDefenceWaveFile, TableManager::kTeamSurvivalWaveFile})
      Waves(file);
    Rewards();
    return std::move(faults_);
  }

 private:
  void NotEmpty(const char* file, size_t rows, const char* why) {
    if (rows == 0) faults_.push_back(fmt::format("{}.csv: the table has no rows, and {}", file, why));
  }

  void Fault(const char* file, const CSVRow& row, const std::string& column, const std::string& what) {
    faults_.push_back(CellFault(file, row, column, what));
  }

  bool IsCharacter(int no) const { return t_.characterList.Find(no) != nullptr; }

  void Characters() {
    const char* file = TableManager::kCharacterFile;
    bool free = false;
    for (const CSVRow& row : ReadTableRows(file)) {
      const auto type = WholeCell(row, "AccuireType");
      if (!type) continue;
      if (*type < 0 || *type > static_cast<int>(core::CharacterAcquireType::tournament))
        Fault(file, row, "AccuireType",
              fmt::format("{} names no way to acquire a character (0 free, 1 adverts, 2 tournament)", *type));
      if (*type == static_cast<int>(core::CharacterAcquireType::free)) free = true;
      if (auto price = WholeCell(row, "Price"); price && *price < 0)
        Fault(file, row, "Price", fmt::format("a price of {} is below 0", *price));
    }
    // An empty table was already reported by NotEmpty, so it does not earn a second message here.
    if (!free && !t_.characterList.empty())
      faults_.push_back(
          fmt::format("{}.csv, column \"AccuireType\": no character is free (0), so a profile would start "
                      "with no character to fight with",
                      file));
  }

  void Grades() {
    const char* file = TableManager::kLvExpFile;
    for (const CSVRow& row : ReadTableRows(file))
      if (auto exp = WholeCell(row, "Exp"); exp && *exp < 0)
        Fault(file, row, "Exp", fmt::format("the experience {} is below 0", *exp));
  }

  void ComputerLevels() {
    const char* file = TableManager::kAICharacterFile;
    for (const CSVRow& row : ReadTableRows(file))
      for (const char* kind : {"Attack", "Defence"}) {
        const std::string minColumn = std::string(kind) + "LvMin", maxColumn = std::string(kind) + "LvMax";
        const auto lo = WholeCell(row, minColumn), hi = WholeCell(row, maxColumn);
        // A maximum below 1 needs no test of its own: with a minimum of 1 or more it fails the
        // order test below, and a lower minimum is reported here.
        if (lo && *lo < 1) Fault(file, row, minColumn, fmt::format("the level {} is below 1", *lo));
        if (lo && hi && *lo > *hi)
          Fault(file, row, minColumn, fmt::format("the minimum {} is above the maximum {} ({})", *lo, *hi, maxColumn));
      }
  }

  void Waves(const char* file) {
    for (const CSVRow& row : ReadTableRows(file)) {
      if (auto amount = WholeCell(row, "EnemyAmount"); amount && *amount < 1)
        Fault(file, row, "EnemyAmount", fmt::format("a wave of {} enemies has no one to fight", *amount));
      for (const char* column : {"EnemyAttackLv", "EnemyDefenceLv"})
        if (auto lv = WholeCell(row, column); lv && *lv < 1)
          Fault(file, row, column, fmt::format("the level {} is below 1", *lv));
      // The columns count from Character01 with two digits, the same names ReadWave builds. Each
      // slot has to name a listed character, so a 0 is a fault unless the character table has a
      // number 0.
      for (int i = 1; i <= kWaveCharacterCount; ++i) {
        const std::string column = fmt::format("Character{:02d}", i);
        if (auto no = WholeCell(row, column); no && !IsCharacter(*no))
          Fault(file, row, column, fmt::format("character {} is not in {}.csv", *no, TableManager::kCharacterFile));
      }
      for (const char* column : {"RewardGold", "RewardExp"})
        if (auto v = WholeCell(row, column); v && *v < 0)
          Fault(file, row, column, fmt::format("a reward of {} is below 0", *v));
    }
  }

  void Rewards() {
    const char* file = TableManager::kTournamentRewardFile;
    const CSVRows& rows = ReadTableRows(file);
    std::set<int32_t> steps;
    for (const CSVRow& row : rows) {
      if (auto step = WholeCell(row, "Step")) {
        steps.insert(*step);
        // The load refuses repeated steps, so keeping each one within 1 to the row count leaves no
        // gaps: five rows can then only hold 1, 2, 3, 4 and 5, and a 7 among them is reported.
        if (*step < 1 || *step > static_cast<int32_t>(rows.size()))
          Fault(file, row, "Step",
                fmt::format("step {} is outside 1 to {}: the steps must run 1, 2, ... up to the number "
                            "of rows",
                            *step, rows.size()));
      }
      const auto type = WholeCell(row, "RewardType");
      if (!type) continue;
      // The type decides which cell matters: RewardItem is checked for a character, RewardAmount
      // for gold, and the other cell is left alone.
      if (*type == static_cast<int>(core::RewardType::character)) {
        if (auto item = WholeCell(row, "RewardItem"); item && !IsCharacter(*item))
          Fault(file, row, "RewardItem",
                fmt::format("character {} is not in {}.csv", *item, TableManager::kCharacterFile));
      } else if (*type == static_cast<int>(core::RewardType::gold)) {
        if (auto amount = WholeCell(row, "RewardAmount"); amount && *amount < 1)
          Fault(file, row, "RewardAmount", fmt::format("a gold reward of {} pays nothing", *amount));
      } else {
        Fault(file, row, "RewardType", fmt::format("{} names no reward (1 character, 2 gold)", *type));
      }
    }
  }

  const TableManager& t_;
  std::vector<std::string> faults_;
};

}  // namespace

std::vector<std::string> CheckTableData() {
  const TableManager* t = TableManager::instance();
  // A missing manager has to yield a message, since an empty list means the tables are sound.
  if (!t) return {"tables: the game scene has no TableManager"};
  return Checker(*t).Run();
}

}  // namespace data
