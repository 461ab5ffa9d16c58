#include "data/UserEtcInfo.h"

namespace data {

bool operator==(const UserEtcInfo& a, const UserEtcInfo& b) { return a.ToJson() == b.ToJson(); }

OrderedJson UserEtcInfo::ToJson() const {
  OrderedJson j = OrderedJson::object();
  j["soundState"] = soundState;
  j["notificationState"] = notificationState;
  j["languageType"] = languageType;
  j["reviewState"] = reviewState;
  j["battleCount"] = battleCount;
  j["changeNickNameCount"] = changeNickNameCount;
  j["enemyIndex"] = enemyIndex;
  j["loginCount"] = loginCount;
  j["loginDay"] = loginDay;
  j["vibState"] = vibState;
  j["gameCount"] = gameCount;
  return j;
}

// Only numbers: the text is always valid.
std::string UserEtcInfo::ToJsonText() const { return ToJson().dump(); }

std::optional<UserEtcInfo> UserEtcInfo::FromJsonText(std::string_view text, std::string* why) {
  std::optional<OrderedJson> j = ParseProfileJson(text, why);
  if (!j) return std::nullopt;
  UserEtcInfo e;
  StrictReader r(*j, "EtcUserInfo");
  r.Int("soundState", e.soundState)
      .Int("notificationState", e.notificationState)
      .Int("languageType", e.languageType)
      .Int("reviewState", e.reviewState)
      .Int("battleCount", e.battleCount)
      .Int("changeNickNameCount", e.changeNickNameCount)
      .Int("enemyIndex", e.enemyIndex)
      .Int("loginCount", e.loginCount)
      .Int("loginDay", e.loginDay)
      .Int("vibState", e.vibState)
      .Int("gameCount", e.gameCount);
  if (!r.ok()) {
    if (why) *why = r.error();
    return std::nullopt;
  }
  return e;
}

}  // namespace data
