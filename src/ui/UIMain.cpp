#include "ui/UIMain.h"

#include "platform/log.h"
#include "platform/registry.h"

namespace ui {

REGISTER_COMPONENT(UIMain)

void UIMain::SetUserNickName(const std::string& name) {
  nickName = name;
  plat::Info("lobby: nickname {}", name);
}

void UIMain::SetTournamentEnable(bool enable) { tournamentEnable = enable; }

void UIMain::SetTournamentInfo() { ++tournamentInfoRefreshCount; }

void UIMain::SetNewModeUnlock(core::GameMode mode) {
  newModeUnlock = static_cast<int>(mode);
  plat::Info("lobby: new mode unlocked: {}", core::GameModeName(mode));
}

}  // namespace ui
