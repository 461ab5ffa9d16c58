// The player's settings and counters (sound, vibration, notifications, login days, games
// played), saved as plain JSON beside the encrypted profile.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "data/UserDataJson.h"

namespace data {

struct UserEtcInfo {
  int soundState = 0;
  int notificationState = 0;
  int languageType = 0;
  int reviewState = 0;          // 0: the skin list may still ask for a rating
  int battleCount = 0;
  int changeNickNameCount = 0;
  int enemyIndex = 0;
  int loginCount = 0;           // login days counted
  int loginDay = 0;             // universal day number of the last counted login; 0 never
  int vibState = 0;             // 0: vibration on
  int gameCount = 0;            // finished games

  // Every saved field once, in the saved order, for the writer and the reader alike.
  template <class Self, class V>
  static void Fields(Self& e, V& v) {
    v.Int("soundState", e.soundState)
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
  }

  OrderedJson ToJson() const;
  std::string ToJsonText() const;
  // Strict read; absent fields stay 0. nullopt (reason in *why) on any fault.
  static std::optional<UserEtcInfo> FromJsonText(std::string_view text, std::string* why = nullptr);
};

bool operator==(const UserEtcInfo& a, const UserEtcInfo& b);

}  // namespace data
