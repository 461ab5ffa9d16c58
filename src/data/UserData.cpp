#include "data/UserData.h"

#include "platform/store/cipher.h"

namespace data {

bool operator==(const UserDataInt& a, const UserDataInt& b) { return a.value == b.value && a.randValue == b.randValue; }
bool operator==(const UserCharacterInfo& a, const UserCharacterInfo& b) { return a.characterNo == b.characterNo; }
bool operator==(const UserShowAdsInfo& a, const UserShowAdsInfo& b) {
  return a.itemType == b.itemType && a.itemNo == b.itemNo && a.count == b.count;
}
bool operator==(const UserData& a, const UserData& b) { return a.ToJson() == b.ToJson(); }

namespace {

OrderedJson IntsJson(const std::vector<UserDataInt>& list) {
  OrderedJson a = OrderedJson::array();
  for (const auto& d : list) a.push_back(OrderedJson{{"value", d.value}, {"randValue", d.randValue}});
  return a;
}

}  // namespace

OrderedJson UserData::ToJson() const {
  OrderedJson j = OrderedJson::object();
  j["UserKey"] = UserKey;
  j["nickName"] = nickName;
  j["grade"] = grade;
  j["exp"] = exp;
  j["currentStageNo"] = currentStageNo;
  j["goldList"] = IntsJson(goldList);
  j["gemList"] = IntsJson(gemList);
  OrderedJson ads = OrderedJson::array();
  for (const auto& s : showAdsList)
    ads.push_back(OrderedJson{{"itemType", s.itemType}, {"itemNo", s.itemNo}, {"count", s.count}});
  j["showAdsList"] = std::move(ads);
  OrderedJson chars = OrderedJson::array();
  for (const auto& c : characterList) chars.push_back(OrderedJson{{"characterNo", c.characterNo}});
  j["characterList"] = std::move(chars);
  j["selectCharacterNo"] = selectCharacterNo;
  j["attackLv"] = attackLv;
  j["defenceLv"] = defenceLv;
  j["currentTournamentRound"] = currentTournamentRound;
  j["startTournamentTime"] = startTournamentTime;
  j["tournamentRewardStep"] = tournamentRewardStep;
  return j;
}

std::optional<std::string> UserData::ToJsonText() const { return DumpProfileJson(ToJson()); }

std::optional<UserData> UserData::FromJsonText(std::string_view text, std::string* why) {
  std::optional<OrderedJson> j = ParseProfileJson(text, why);
  if (!j) return std::nullopt;
  UserData d;
  StrictReader r(*j, "UserData");
  std::string rangeFault;
  auto masked = [&](StrictReader& e, UserDataInt& v) {
    e.Int("value", v.value).Int("randValue", v.randValue);
    if (e.ok() && !UserDataInt::SumFits(v.value, v.randValue) && rangeFault.empty())
      rangeFault = "a currency amount is out of range";
  };
  r.Text("UserKey", d.UserKey)
      .Text("nickName", d.nickName)
      .Int("grade", d.grade)
      .Int("exp", d.exp)
      .Int("currentStageNo", d.currentStageNo)
      .List("goldList", d.goldList, masked)
      .List("gemList", d.gemList, masked)
      .List("showAdsList", d.showAdsList,
            [](StrictReader& e, UserShowAdsInfo& s) {
              e.Int("itemType", s.itemType).Int("itemNo", s.itemNo).Int("count", s.count);
            })
      .List("characterList", d.characterList,
            [](StrictReader& e, UserCharacterInfo& c) { e.Int("characterNo", c.characterNo); })
      .Int("selectCharacterNo", d.selectCharacterNo)
      .Int("attackLv", d.attackLv)
      .Int("defenceLv", d.defenceLv)
      .Int("currentTournamentRound", d.currentTournamentRound)
      .Int("startTournamentTime", d.startTournamentTime)
      .Int("tournamentRewardStep", d.tournamentRewardStep);
  if (!r.ok() || !rangeFault.empty()) {
    if (why) *why = r.ok() ? rangeFault : r.error();
    return std::nullopt;
  }
  return d;
}

std::optional<std::string> UserData::Encrypt(std::string_view key) const {
  std::optional<std::string> text = ToJsonText();
  if (!text) return std::nullopt;
  plat::CipherResult c = plat::EncryptToBase64(*text, key);
  if (!c.ok()) return std::nullopt;
  return std::move(*c.text);
}

std::optional<UserData> UserData::Decrypt(std::string_view text, std::string_view key, std::string* why) {
  plat::CipherResult c = plat::DecryptFromBase64(text, key);
  if (!c.ok()) {
    if (why) *why = plat::CipherErrorName(c.error);
    return std::nullopt;
  }
  return FromJsonText(*c.text, why);
}

}  // namespace data
