#include "ui/UIMain.h"

#include "flow/GameManager.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/ui_events.h"
#include "ui/UIManager.h"

namespace ui {

REGISTER_COMPONENT(UIMain)

void UIMain::Awake() {
  if (auto* b = playButton.get()) b->onClick.AddListener([this] { OnStartPlay(core::GameMode::normal); });
}

void UIMain::OnEnable() { shownFrame_ = time().frameCount; }

void UIMain::Update() {
  if (time().frameCount <= shownFrame_) return;
  plat::EventSystem* es = plat::EventSystem::Get(*scene());
  if (!es->WantsTextInput() && es->keyboard().WentDown(plat::Key::Enter)) OnStartPlay(core::GameMode::normal);
}

void UIMain::OnStartPlay(core::GameMode mode) {
  auto* uim = UIManager::instance();
  // Only from the lobby as the player sees it: not behind the loading cover or an advert.
  if (!uim->lobbyShown || uim->loadingShown()) return;
  if (mode == core::GameMode::tournament) {
    uim->OnOpenPopupTournament();
    return;
  }
  flow::GameManager::instance()->StartGame(mode);
}

void UIMain::SetUserNickName(const std::string& name) {
  nickName = name;
  if (auto* t = nickNameText.get()) t->text = name;
  plat::Info("lobby: nickname {}", name);
}

void UIMain::SetTournamentEnable(bool enable) { tournamentEnable = enable; }

void UIMain::SetTournamentInfo() { ++tournamentInfoRefreshCount; }

void UIMain::SetNewModeUnlock(core::GameMode mode) {
  newModeUnlock = static_cast<int>(mode);
  plat::Info("lobby: new mode unlocked: {}", core::GameModeName(mode));
}

}  // namespace ui
