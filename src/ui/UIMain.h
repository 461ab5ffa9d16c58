// The lobby screen: nickname, mode entries and the tournament entry. Until the mode list comes,
// a PLAY button (or Enter) starts a normal game.
#pragma once
#include <cstdint>
#include <string>

#include "core/GameTypes.h"
#include "platform/component.h"
#include "platform/template.h"
#include "platform/ui_widgets.h"

namespace ui {

class UIMain : public plat::Component {
  BRAWLER_COMPONENT(UIMain)
 public:
  std::string nickName;
  bool tournamentEnable = false;
  int newModeUnlock = -1;  // the GameMode announced as newly unlocked, or -1
  int tournamentInfoRefreshCount = 0;
  plat::Ref<plat::Button> playButton;   // starts a normal game
  plat::Ref<plat::Text> nickNameText;   // shows the nickname

  void Serialize(plat::Fields& f) override { f("playButton", playButton)("nickNameText", nickNameText); }
  void Awake() override;
  void OnEnable() override;
  void Update() override;

  void SetUserNickName(const std::string& name);
  void SetTournamentEnable(bool enable);
  void SetTournamentInfo();
  void SetNewModeUnlock(core::GameMode mode);
  // A mode's play button: the tournament opens its popup, every other mode starts at once.
  void OnStartPlay(core::GameMode mode);

 private:
  uint64_t shownFrame_ = 0;  // the frame the lobby came up (the Enter that left a result is not a start)
};

}  // namespace ui
