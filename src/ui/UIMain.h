// The lobby screen: nickname, mode entries and the tournament entry. Until the mode list comes,
// a PLAY button (or Enter) starts a normal game.
#pragma once
#include <cstdint>
#include <string>

#include "core/GameTypes.h"
#include "platform/scene/component.h"
#include "platform/scene/template.h"
#include "platform/ui/ui_widgets.h"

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
  plat::Ref<plat::InputField> Input_Field;  // the nickname field: the player types a new name here
  // The other modes' entries, each a button with a label that tells when it is still locked.
  plat::Ref<plat::Button> tournamentButton, stageButton, towerDefenceButton, teamSurvivalButton;
  plat::Ref<plat::Text> tournamentLabel, stageLabel, towerDefenceLabel, teamSurvivalLabel;

  void Serialize(plat::Fields& f) override;
  void Awake() override;
  void OnEnable() override;
  void Update() override;

  // Writes a non-empty name into the nickname field.
  void SetUserNickName(const std::string& name);
  // End of editing the nickname field: a non-empty text becomes the profile's nickname.
  void OnFinishChangeNickName(const std::string& input);
  void SetTournamentEnable(bool enable);
  void SetTournamentInfo();
  void SetNewModeUnlock(core::GameMode mode);
  // A mode's play button: the tournament opens its popup, every other mode starts at once.
  void OnStartPlay(core::GameMode mode);
  // The grade from which a mode is playable (1 for the modes that are always open).
  static int UnlockGrade(core::GameMode mode);
  // Writes each mode entry's label: its name, and the grade it needs while it is locked.
  void RefreshModeLabels();

 private:
  uint64_t shownFrame_ = 0;  // the frame the lobby came up (the Enter that left a result is not a start)
  uint64_t editEndedFrame_ = 0;  // the frame the nickname field let go of the focus
};

}  // namespace ui
