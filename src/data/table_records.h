// The records that the game tables turn into, one per row, and the keyed container that holds
// them. Field names are the tables' column names; every field is a 32-bit integer unless it is
// text. The tables fill them at start-up and nothing changes them afterwards.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>

#include "platform/scene/template.h"

namespace data {

// Number of enemy character columns of a wave row ("Character01" … "Character08").
inline constexpr int kWaveCharacterCount = 8;

// One wave of a wave mode: a numbered stage's wave (stage mode) or a wave of tower defence or
// team survival (keyed by Wave; StageNo stays 0).
struct TableWaveInfo {
  int32_t StageNo = 0;
  int32_t PrefabIndex = 0;  // index of the stage layout to build
  int32_t Wave = 0;         // as written in the file; stage mode looks its waves up by file order
  int32_t EnemyAmount = 0;
  int32_t EnemyAttackLv = 0;
  int32_t EnemyDefenceLv = 0;
  std::array<int32_t, kWaveCharacterCount> Character{};
  int32_t RewardGold = 0;
  int32_t RewardExp = 0;
};
using TableStageModeWaveInfo = TableWaveInfo;
using TableTowerDefenceWaveInfo = TableWaveInfo;
using TableTeamSurvivalWaveInfo = TableWaveInfo;

// One character of the roster.
struct TableCharacterInfo {
  int32_t CharacterNo = 0;
  std::string Name;
  int32_t AcquireType = 0;  // CharacterAcquireType: free 0, showAds 1, tournament 2
  int32_t Price = 0;
  std::string Desc;    // acquire condition shown for tournament characters
  std::string Prefab;  // resource path of the model template
  int32_t UnlockGrade = 0;
  int line = 0;        // the row's line in the table file, for messages
};

// Gold prices of one attack and defence level.
struct TableAbilityInfo {
  int32_t Lv = 0;
  int32_t AttackPrice = 0;
  int32_t DefencePrice = 0;
};

// Level ranges of computer fighters at one player grade (maxima excluded).
struct TableAICharacterInfo {
  int32_t Grade = 0;
  int32_t AttackLvMin = 0;
  int32_t AttackLvMax = 0;
  int32_t DefenceLvMin = 0;
  int32_t DefenceLvMax = 0;
};

// One tournament round.
struct TableTournamentInfo {
  int32_t Round = 0;
  int32_t AttackLv = 0;
  int32_t DefenceLv = 0;
};

// One tournament reward step.
struct TableTournamentRewardInfo {
  int32_t Step = 0;
  int32_t RewardType = 0;    // RewardType: character 1, gold 2
  int32_t RewardItem = 0;    // character number of a character reward
  int32_t RewardAmount = 0;  // gold of a gold reward
  std::string Prefab;        // never filled from the file
};

// One nickname for computer fighters.
struct TableNickNameInfo {
  std::string nickName;
  void Serialize(plat::Fields& f) { f("nickName", nickName); }
};

// Records by integer key that iterate in the order their keys were first added (file order).
// References to stored records stay valid while the table grows.
template <class V>
class TableMap {
 public:
  using Entry = std::pair<const int32_t, V>;

  // Stores a record under a new key; false, storing nothing, when the key is already present.
  bool Add(int32_t key, V value) {
    if (index_.count(key)) return false;
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, std::move(value));
    return true;
  }
  const V* Find(int32_t key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  bool Contains(int32_t key) const { return index_.count(key) != 0; }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() {
    entries_.clear();
    index_.clear();
  }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::deque<Entry> entries_;
  std::map<int32_t, size_t> index_;
};

}  // namespace data
