// The lobby screen: nickname, mode entries and the tournament entry. The lobby's full layout
// comes with the screens; here it keeps what the flow shows on it.
#pragma once
#include <string>

#include "core/GameTypes.h"
#include "platform/component.h"

namespace ui {

class UIMain : public plat::Component {
  BRAWLER_COMPONENT(UIMain)
 public:
  std::string nickName;
  bool tournamentEnable = false;
  int newModeUnlock = -1;  // the GameMode announced as newly unlocked, or -1
  int tournamentInfoRefreshCount = 0;

  void SetUserNickName(const std::string& name);
  void SetTournamentEnable(bool enable);
  void SetTournamentInfo();
  void SetNewModeUnlock(core::GameMode mode);
};

}  // namespace ui
