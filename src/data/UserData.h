// The player's profile as it is saved: currencies, grade and experience, owned and selected
// characters, levels, stage progress and the tournament state. Saved as compact JSON with the
// fields in this order, encrypted (platform/cipher.h).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/UserDataInt.h"
#include "data/UserDataJson.h"

namespace data {

// One owned character.
struct UserCharacterInfo {
  int characterNo = 0;
};

// How many adverts the player has watched for one item.
struct UserShowAdsInfo {
  int itemType = 0;
  int itemNo = 0;
  int count = 0;
};

// An item unlocked by a condition.
struct UnlockItemInfo {
  int itemType = 0;
  int itemNo = 0;
};

struct UserData {
  std::string UserKey;            // account key; at 12 characters, characters 11-12 are the country
  std::string nickName;           // display name
  int grade = 1;
  int exp = 0;                    // cumulative experience
  int currentStageNo = 0;         // next stage of stage mode
  std::vector<UserDataInt> goldList;  // only entry 0 is used
  std::vector<UserDataInt> gemList;   // only entry 0 is used
  std::vector<UserShowAdsInfo> showAdsList;
  std::vector<UserCharacterInfo> characterList;
  int selectCharacterNo = 0;
  int attackLv = 0;
  int defenceLv = 0;
  int currentTournamentRound = 0;
  int startTournamentTime = 0;    // clock seconds when the tournament started
  int tournamentRewardStep = 0;   // next reward step to collect

  // Every saved field once, in the saved order, for the writer and the reader alike.
  template <class Self, class V>
  static void Fields(Self& d, V& v);

  OrderedJson ToJson() const;
  // Compact JSON; nullopt when a text field is not valid UTF-8.
  std::optional<std::string> ToJsonText() const;
  // Strict read; fields absent from the text keep the values above. nullopt (reason in *why)
  // when the text is not a JSON object or a field has the wrong type or range.
  static std::optional<UserData> FromJsonText(std::string_view text, std::string* why = nullptr);

  // The JSON text encrypted with `key`, as Base64; nullopt on a key that is not 32 bytes.
  std::optional<std::string> Encrypt(std::string_view key) const;
  // Reverses Encrypt: Base64, cipher and JSON must all read, else nullopt (reason in *why).
  static std::optional<UserData> Decrypt(std::string_view text, std::string_view key, std::string* why = nullptr);
};

template <class Self, class V>
void UserData::Fields(Self& d, V& v) {
  auto masked = [](auto& e, auto& x) { e.Int("value", x.value).Int("randValue", x.randValue); };
  v.Text("UserKey", d.UserKey)
      .Text("nickName", d.nickName)
      .Int("grade", d.grade)
      .Int("exp", d.exp)
      .Int("currentStageNo", d.currentStageNo)
      .List("goldList", d.goldList, masked)
      .List("gemList", d.gemList, masked)
      .List("showAdsList", d.showAdsList,
            [](auto& e, auto& s) { e.Int("itemType", s.itemType).Int("itemNo", s.itemNo).Int("count", s.count); })
      .List("characterList", d.characterList, [](auto& e, auto& c) { e.Int("characterNo", c.characterNo); })
      .Int("selectCharacterNo", d.selectCharacterNo)
      .Int("attackLv", d.attackLv)
      .Int("defenceLv", d.defenceLv)
      .Int("currentTournamentRound", d.currentTournamentRound)
      .Int("startTournamentTime", d.startTournamentTime)
      .Int("tournamentRewardStep", d.tournamentRewardStep);
}

bool operator==(const UserDataInt& a, const UserDataInt& b);
bool operator==(const UserCharacterInfo& a, const UserCharacterInfo& b);
bool operator==(const UserShowAdsInfo& a, const UserShowAdsInfo& b);
bool operator==(const UserData& a, const UserData& b);

}  // namespace data
