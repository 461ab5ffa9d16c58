/*
 * Loads the game's tables into keyed lists and answers lookups on them. LoadGameTable resets the
 * load's state, queues ten loaders and runs them in turn; each passes ReadTable a function that
 * stores one row, using a CellReader to fetch typed cells and keep the first problem. A loader
 * then reports to LoaderFinished or LoaderFailed, which share the counters that decide when the
 * load has ended and which callback runs. One failed loader does not stop the others, so a single
 * report can list several broken tables.
 */
#include "data/TableManager.h"

#include <climits>
#include <filesystem>
#include <utility>

#include "platform/scene/log.h"
#include "platform/scene/resources.h"

namespace data {

// Reads the typed cells of one row for a loader and keeps the first problem as a message that
// names the file, the line and the column.
class TableManager::CellReader {
 public:
  // Holds references only, so the file name and the row must outlive the reader; ReadTable makes a
  // new one for each row.
  CellReader(const std::string& file, const CSVRow& row) : file_(file), row_(row) {}

  // On a problem this records the message and returns 0, which looks like a real value. Loaders
  // can therefore read all their columns in a run, but must check ok() before they store anything.
  int32_t Int(const std::string& column) {
    const CSVValue* v = row_.Find(column);
    if (!v) {
      Fail(column, "the row has no such cell");
      return 0;
    }
    if (const int32_t* i = std::get_if<int32_t>(v)) return *i;
    // From the text the cell was typed from, exactly: a whole number written as a fraction or with
    // an exponent (3.0, 1e5) reads as that number; 1.5 and numbers past the range do not.
    auto t = row_.texts.find(column);
    // The typed value's own text is the fallback when the row kept no text for this column.
    const std::string text = t != row_.texts.end() ? t->second : CSVReader::ValueText(*v);
    int32_t whole = 0;
    switch (CSVReader::ParseWholeNumber(text, &whole)) {
      case CSVReader::Whole::Ok:
        return whole;
      case CSVReader::Whole::OutOfRange:
        Fail(column, fmt::format("the cell \"{}\" is out of the range of a whole number ({} to {})", Excerpt(text),
                                 INT32_MIN, INT32_MAX));
        break;
      case CSVReader::Whole::NotWhole:
      case CSVReader::Whole::NotANumber:
        Fail(column, text.empty() ? std::string("the cell is empty, a whole number is needed")
                                  : fmt::format("the cell \"{}\" is not a whole number", Excerpt(text)));
        break;
    }
    return 0;
  }

  std::string Text(const std::string& column) {
    const CSVValue* v = row_.Find(column);
    if (!v) {
      Fail(column, "the row has no such cell");
      return {};
    }
    // The text is rebuilt from the typed value, so a cell that looks like a number comes back in
    // its plain form: 007 is typed as the whole number 7 and returns "7".
    return CSVReader::ValueText(*v);
  }

  // A cell's text as a message quotes it: at most a few dozen bytes.
  static std::string Excerpt(const std::string& text) {
    constexpr size_t kShown = 40;
    if (text.size() <= kShown) return text;
    // Steps back over UTF-8 continuation bytes so that no character is cut in half. If a
    // three-byte character starts at byte 39, byte 40 is a continuation, the cut moves to 39 and
    // the whole character is left out.
    size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "...";
  }

  void Fail(const std::string& column, const std::string& what) {
    // Later problems in the same row are dropped, so the message names the first bad cell in the
    // order the loader reads them.
    if (error_.empty()) error_ = fmt::format("{} line {}, column \"{}\": {}", file_, row_.line, column, what);
  }

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  int line() const { return row_.line; }
  const std::string& file() const { return file_; }

 private:
  const std::string& file_;
  const CSVRow& row_;
  std::string error_;
};

namespace {

// Draws come from the game scene's generator when there is one, otherwise from the owner's scene,
// which must then exist.
plat::Random& Draws(const plat::Component& owner) {
  plat::Scene* s = core::GameScene();
  return s ? s->random() : owner.scene()->random();
}

// Stores a record under a key that must be new in its table.
template <class V, class Reader>
bool AddUnique(TableMap<V>& table, int32_t key, V value, Reader& r, const char* column) {
  // A row with a bad cell must not reach the table: its key may be the 0 that Int returns on
  // failure, and would take that key's place.
  if (!r.ok()) return false;
  if (!table.Add(key, std::move(value))) {
    r.Fail(column, fmt::format("the key {} is repeated", key));
    return false;
  }
  return true;
}

}  // namespace

// The columns every wave table shares.
template <class Reader>
static void ReadWave(Reader& r, TableWaveInfo& w) {
  // Reads on after a bad cell and leaves the verdict to the reader, so the caller has to check
  // ok() before using the record.
  w.Wave = r.Int("Wave");
  w.PrefabIndex = r.Int("PrefabIndex");
  w.EnemyAmount = r.Int("EnemyAmount");
  w.EnemyAttackLv = r.Int("EnemyAttackLv");
  w.EnemyDefenceLv = r.Int("EnemyDefenceLv");
  // Array slot 0 comes from column Character01, slot 1 from Character02 and so on.
  for (int i = 0; i < kWaveCharacterCount; ++i) w.Character[i] = r.Int(fmt::format("Character{:02d}", i + 1));
  w.RewardGold = r.Int("RewardGold");
  w.RewardExp = r.Int("RewardExp");
}

// ---- Load sequence ----

void TableManager::LoadGameTable(std::function<void()> finish, FailedCallback failed) {
  // Mode 1 makes LoadNickNameTable take its names from the nickname asset instead of the CSV file.
  loadModeFlag = 1;
  plat::Scene* s = scene();
  // An asset already set, for instance through SetTableData, is kept. When none can be found,
  // tableData stays empty and LoadNickNameTable reports it as a failed loader.
  if (!tableData && s) {
    plat::Resources* res = s->resources();
    const std::string file = std::string(kTableDataPath) + ".json";
    const auto path = res ? res->Resolve(file) : std::nullopt;
    std::error_code ec;
    // The error_code form keeps a file system error from throwing; it simply counts as no file.
    if (path && std::filesystem::is_regular_file(*path, ec)) {
      if (plat::GameObject* o = s->Instantiate(kTableDataPath, gameObject())) tableData.Reset(o->GetComponent<TableData>());
    }
  }
  LoadFinish = std::move(finish);
  LoadFailed_ = std::move(failed);
  // The counters and messages must be reset before the first loader runs, because the loaders
  // report while the loop below is still going.
  failCount_ = 0;
  loadEnded_ = false;
  lastError_.clear();
  failures_.clear();
  rowsRead_.clear();
  plat::Info("LoadGameTable {}", s ? s->time().realtimeSinceStartup : 0.0);

  loadList.push_back([this] { LoadStageModeWaveTable(); });
  loadList.push_back([this] { LoadTowerDefenceWaveTable(); });
  loadList.push_back([this] { LoadTeamSurvivalWaveTable(); });
  loadList.push_back([this] { LoadCharacterTable(); });
  loadList.push_back([this] { LoadAbilityTable(); });
  loadList.push_back([this] { LoadNickNameTable(); });
  loadList.push_back([this] { LoadLvExpTable(); });
  loadList.push_back([this] { LoadAICharacterTable(); });
  loadList.push_back([this] { LoadTournamentTable(); });
  loadList.push_back([this] { LoadTournamentRewardTable(); });
  // Set before the loop, since LoaderFinished ignores reports while the count is 0. The loaders
  // run synchronously, so the finish or failure callback is called before LoadGameTable returns.
  loadCount = static_cast<int>(loadList.size());
  for (size_t i = 0; i < loadList.size(); ++i) {
    const std::function<void()> loader = loadList[i];  // a callback may touch the list
    loader();
  }
}

void TableManager::SetTableData(TableData* table) { tableData.Reset(table); }

// Reads the file and passes its rows to `store` in file order, stopping at the first bad one; rows
// stored before it stay in the table. A non-null `needed` makes an empty table a failure and
// completes its message. A failure is reported here, so on false the loader just returns, and on
// true it still has to call LoaderFinished.
bool TableManager::ReadTable(const char* file, const std::function<bool(CellReader&)>& store, const char* needed) {
  const std::string name = std::string(file) + ".csv";
  std::string problem;
  std::string readError;
  std::optional<CSVRows> rows = CSVReader::instance()->Read(file, &readError);
  if (!rows) {
    problem = fmt::format("{}: {}", name, readError);
  } else if (rows->empty() && needed) {
    problem = fmt::format("{}: the table has no rows, and {}", name, needed);
  } else {
    for (const CSVRow& row : *rows) {
      CellReader r(name, row);
      // Both tests matter: a store function may return true although a cell failed. The general
      // message covers one that refuses a row without giving a reason.
      if (!store(r) || !r.ok()) {
        problem = r.ok() ? fmt::format("{} line {}: the row cannot be stored", name, row.line) : r.error();
        break;
      }
    }
  }
  // Moved only after the loop, as the readers refer to these rows. They are kept even when a row
  // was refused.
  if (rows) rowsRead_.insert_or_assign(file, std::move(*rows));  // for the checks that name lines
  if (!problem.empty()) {
    LoaderFailed(problem);
    return false;
  }
  return true;
}

const CSVRows& TableManager::RowsRead(const char* file) {
  auto it = rowsRead_.find(std::string_view(file));
  if (it == rowsRead_.end()) {
    std::string error;
    // A table that was not kept is read now, and a failed read is stored as an empty list, so
    // later calls do not try the file again. The error text is dropped.
    it = rowsRead_.emplace(file, CSVReader::instance()->Read(file, &error).value_or(CSVRows{})).first;
  }
  return it->second;
}

// Counts one loader as done. Failed loaders never lower loadCount, so within a load it reaches 0
// only when all have succeeded.
void TableManager::LoaderFinished() {
  if (loadCount <= 0) return;  // a loader run on its own, outside a load
  if (--loadCount == 0) {
    loadEnded_ = true;
    // The callback is copied first, so it may start another load, which replaces LoadFinish,
    // without destroying the function that is running.
    const std::function<void()> finish = LoadFinish;
    if (finish) finish();
    return;
  }
  // The last success can also end a load in which an earlier loader failed.
  CheckLoadEnded();
}

// lastError_ keeps the first message of the load, while failures_ collects them all for the
// callback.
void TableManager::LoaderFailed(const std::string& message) {
  plat::Error("{}", message);
  if (failCount_ == 0) lastError_ = message;
  failures_.push_back(message);
  ++failCount_;
  CheckLoadEnded();
}

// A load whose remaining loaders have all failed has ended: report it once.
void TableManager::CheckLoadEnded() {
  // loadCount holds the loaders that have not succeeded, failed ones included. With ten loaders
  // and one early failure it falls to 1 after nine successes, equals failCount_, and the load is
  // over; at 7 against 1, loaders are still to come.
  if (loadEnded_ || failCount_ == 0 || loadCount > failCount_) return;
  // Set before the callback so that a further report from this load cannot call it twice.
  loadEnded_ = true;
  const FailedCallback failed = LoadFailed_;
  if (failed) failed(fmt::format("{}", fmt::join(failures_, "\n")));
}

// ---- The ten loaders ----

void TableManager::LoadStageModeWaveTable() {
  if (!ReadTable(kStageModeWaveFile, [this](CellReader& r) {
        TableStageModeWaveInfo w;
        w.StageNo = r.Int("StageNo");
        ReadWave(r, w);
        if (!r.ok()) return false;
        // Waves are kept in file order under their stage, and GetStageModeWaveInfo finds them by
        // position, so the order of the rows matters and the Wave column is not used as a key.
        stageModeWaveList[w.StageNo].push_back(w);
        if (w.StageNo > maxStageNo) maxStageNo = w.StageNo;
        return true;
      },
                 "the stage mode cannot run without waves"))
    return;
  LoaderFinished();
}

void TableManager::LoadKeyedWaveTable(const char* file, TableMap<TableWaveInfo>& list, const char* withoutWaves) {
  const auto store = [&list](CellReader& r) {
    TableWaveInfo w;
    ReadWave(r, w);
    if (!r.ok()) return false;
    // Here a repeated wave is only warned about: the first row wins and the load goes on, unlike
    // AddUnique, which fails the table.
    if (!list.Add(w.Wave, w))
      plat::Warn("{} line {}: wave {} is already listed; this row is skipped", r.file(), r.line(), w.Wave);
    return true;
  };
  if (ReadTable(file, store, withoutWaves)) LoaderFinished();
}

void TableManager::LoadTowerDefenceWaveTable() {
  LoadKeyedWaveTable(kTowerDefenceWaveFile, towerDefenceWaveList, "the tower defence mode cannot run without waves");
}

void TableManager::LoadTeamSurvivalWaveTable() {
  LoadKeyedWaveTable(kTeamSurvivalWaveFile, teamSurvivalWaveList, "the team survival mode cannot run without waves");
}

void TableManager::LoadCharacterTable() {
  if (!ReadTable(kCharacterFile, [this](CellReader& r) {
        TableCharacterInfo c;
        c.CharacterNo = r.Int("CharacterNo");
        c.Name = r.Text("Name");
        c.AcquireType = r.Int("AccuireType");
        c.Price = r.Int("Price");
        c.Desc = r.Text("Desc");
        c.Prefab = r.Text("Prefab");
        c.UnlockGrade = r.Int("UnlockGrade");
        c.line = r.line();
        // The key is an int and moving the record leaves it intact, so it does not matter which
        // argument is evaluated first.
        return AddUnique(characterList, c.CharacterNo, std::move(c), r, "CharacterNo");
      }))
    return;
  LoaderFinished();
}

void TableManager::LoadAbilityTable() {
  if (!ReadTable(kAbilityFile, [this](CellReader& r) {
        TableAbilityInfo a;
        a.Lv = r.Int("Lv");
        a.AttackPrice = r.Int("AttackPrice");
        a.DefencePrice = r.Int("DefencePrice");
        return AddUnique(abilityList, a.Lv, a, r, "Lv");
      }))
    return;
  LoaderFinished();
}

void TableManager::LoadNickNameTable() {
  // Emptied first in both modes, so running this loader again does not double the names.
  UserNickNameList.clear();
  if (loadModeFlag == 1) {
    if (TableData* t = tableData.get())
      for (const TableNickNameInfo& n : t->nickNameTable) UserNickNameList.push_back(n.nickName);
    if (UserNickNameList.empty()) {
      // Tells an asset that loaded without names from one that could not be loaded at all.
      LoaderFailed(tableData ? fmt::format("{}: the nickname list nickNameTable is empty", kTableDataPath)
                             : fmt::format("{}: the nickname asset is missing or cannot be loaded", kTableDataPath));
      return;
    }
    LoaderFinished();
    return;
  }
  TableData* t = tableData.get();
  // The asset's list is cleared and refilled with the same names as UserNickNameList; without an
  // asset only the latter is filled.
  if (t) t->nickNameTable.clear();
  if (!ReadTable(kUserNameFile, [this, t](CellReader& r) {
        std::string name = r.Text("NickName");
        if (!r.ok()) return false;
        // Copied here before the string is moved into the asset's list below.
        UserNickNameList.push_back(name);
        if (t) t->nickNameTable.push_back(TableNickNameInfo{std::move(name)});
        return true;
      }))
    return;
  // ReadTable gets no reason text for this file, so a table without rows passes it and is refused
  // here.
  if (UserNickNameList.empty()) {
    LoaderFailed(fmt::format("{}.csv: the table has no nickname rows", kUserNameFile));
    return;
  }
  LoaderFinished();
}

void TableManager::LoadLvExpTable() {
  if (!ReadTable(kLvExpFile, [this](CellReader& r) {
        const int32_t lv = r.Int("Lv");
        const int32_t exp = r.Int("Exp");
        // The highest grade is raised only after the row is stored, so a bad or repeated row
        // cannot change it.
        if (!AddUnique(LvExpList, lv, exp, r, "Lv")) return false;
        if (lv > maxGradeLv) maxGradeLv = lv;
        return true;
      }))
    return;
  LoaderFinished();
}

void TableManager::LoadAICharacterTable() {
  if (!ReadTable(kAICharacterFile, [this](CellReader& r) {
        TableAICharacterInfo a;
        a.Grade = r.Int("Grade");
        a.AttackLvMin = r.Int("AttackLvMin");
        a.AttackLvMax = r.Int("AttackLvMax");
        a.DefenceLvMin = r.Int("DefenceLvMin");
        a.DefenceLvMax = r.Int("DefenceLvMax");
        return AddUnique(aiCharacterList, a.Grade, a, r, "Grade");
      }))
    return;
  LoaderFinished();
}

void TableManager::LoadTournamentTable() {
  if (!ReadTable(kTournamentFile, [this](CellReader& r) {
        TableTournamentInfo t;
        t.Round = r.Int("Round");
        t.AttackLv = r.Int("AttackLv");
        t.DefenceLv = r.Int("DefenceLv");
        return AddUnique(tournamentList, t.Round, t, r, "Round");
      },
                 "the tournament cannot run without rounds"))
    return;
  LoaderFinished();
}

void TableManager::LoadTournamentRewardTable() {
  if (!ReadTable(kTournamentRewardFile, [this](CellReader& r) {
        TableTournamentRewardInfo t;
        t.Step = r.Int("Step");
        t.RewardType = r.Int("RewardType");
        t.RewardItem = r.Int("RewardItem");
        t.RewardAmount = r.Int("RewardAmount");
        return AddUnique(tournamentRewardList, t.Step, std::move(t), r, "Step");
      },
                 "the tournament cannot pay without reward steps"))
    return;
  LoaderFinished();
}

// ---- Lookups ----

const TableStageModeWaveInfo* TableManager::GetStageModeWaveInfo(int stageNo, int wave) const {
  auto it = stageModeWaveList.find(stageNo);
  // Waves count from 1: with three rows for a stage, waves 1 to 3 map to positions 0 to 2, while 0
  // and 4 give null.
  if (it == stageModeWaveList.end() || wave < 1 || wave > static_cast<int>(it->second.size())) return nullptr;
  return &it->second[wave - 1];
}

int TableManager::GetStageModeWaveLength(int stageNo) const {
  auto it = stageModeWaveList.find(stageNo);
  return it == stageModeWaveList.end() ? 0 : static_cast<int>(it->second.size());
}

const TableTowerDefenceWaveInfo* TableManager::GetTowerDefenceWaveInfo(int wave) const {
  return towerDefenceWaveList.Find(wave);
}

const TableTeamSurvivalWaveInfo* TableManager::GetTeamSurvivalWaveInfo(int wave) const {
  return teamSurvivalWaveList.Find(wave);
}

const TableCharacterInfo* TableManager::GetCharacterInfo(int characterNo) const {
  return characterList.Find(characterNo);
}

// Returns the number of the first character, in the table's own order, that unlocks above this
// grade, which need not be the one with the nearest grade; -1 when none is left to unlock.
int TableManager::GetCharacterUnlockList(int grade) const {
  for (const auto& [no, info] : characterList)
    if (info.UnlockGrade > grade) return info.CharacterNo;
  return -1;
}

// Finds the highest unlock grade already reached: with unlock grades 1, 3 and 7, grade 5 gives 3.
// The result is -1 when no character unlocks at or below the grade.
int TableManager::GetPrevUnlockCharacterGrade(int grade) const {
  int best = -1;
  for (const auto& [no, info] : characterList)
    if (info.UnlockGrade <= grade && info.UnlockGrade > best) best = info.UnlockGrade;
  return best;
}

const TableAbilityInfo* TableManager::GetAbilityInfo(int lv) const { return abilityList.Find(lv); }

std::string TableManager::GetNickName() const {
  plat::Random& random = Draws(*this);
  // Rolls of 0 to 4 give a numbered name even when nicknames are loaded, so a few fighters appear
  // as "Player" and a number.
  const int r = random.Range(0, 100);
  // An empty list (which a sound load never leaves) falls back to a numbered name.
  if (r > 4 && !UserNickNameList.empty())
    return UserNickNameList[random.Range(0, static_cast<int>(UserNickNameList.size()))];
  return "Player" + std::to_string(random.Range(1000, 99999));
}

// An unlisted grade gives -1, which a table that passes CheckTableData cannot hold as a real
// value.
int TableManager::GetGradeExp(int grade) const {
  const int32_t* exp = LvExpList.Find(grade);
  return exp ? *exp : -1;
}

// A grade without a row falls back to level 1, the lowest level that CheckTableData accepts, and
// draws no random number.
int TableManager::GetAIAttackLv(int grade) const {
  const TableAICharacterInfo* info = aiCharacterList.Find(grade);
  if (!info) return 1;
  return Draws(*this).Range(info->AttackLvMin, info->AttackLvMax);
}

int TableManager::GetAIDefenceLv(int grade) const {
  const TableAICharacterInfo* info = aiCharacterList.Find(grade);
  if (!info) return 1;
  return Draws(*this).Range(info->DefenceLvMin, info->DefenceLvMax);
}

const TableTournamentInfo* TableManager::GetTournamentInfo(int round) const { return tournamentList.Find(round); }

// A step without a row of its own, such as one past the end, gets the reward of the step numbered
// by the reward count. This relies on the steps running from 1 without gaps, which CheckTableData
// tests; if that row is absent too, the result is null and callers must allow for it.
const TableTournamentRewardInfo* TableManager::GetTournamentRewardInfo(int count) const {
  if (const TableTournamentRewardInfo* info = tournamentRewardList.Find(count)) return info;
  const int last = GetTournamentRewardCount();
  const TableTournamentRewardInfo* info = tournamentRewardList.Find(last);
  if (!info) plat::Error("TableManager: no tournament reward for step {} nor for step {}", count, last);
  return info;
}

}  // namespace data
