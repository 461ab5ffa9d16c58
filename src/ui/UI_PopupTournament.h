// The tournament popup: one step per round of the ladder (passed, playable, locked), the
// countdown on round 1 while the tournament is closed, the reward of the current reward step (a
// character model, or its gold amount), claiming it once every round is won, and opening a new
// tournament at once after a rewarded advert while none is running.
#pragma once
#include <string>
#include <vector>

#include "core/UIMessage.h"
#include "platform/ui/ui_widgets.h"
#include "ui/UI_Popup.h"
#include "ui/UITournamentStep.h"

namespace ui {

class UI_PopupTournament : public UI_Popup {
  BRAWLER_COMPONENT(UI_PopupTournament)
 public:
  plat::Ref<plat::GameObject> buttonRewardEnable, buttonRewardDisable, buttonRefresh, buttonClose;
  std::vector<plat::Ref<UITournamentStep>> round;  // element i is round i+1
  plat::Ref<plat::GameObject> rewardCharacterPos;
  plat::Ref<plat::GameObject> rewardIns;  // the reward model, or none
  plat::Ref<plat::Text> rewardText;      // what the reward is, in words
  plat::Ref<plat::GameObject> roundParent;  // where the round steps are made
  std::string stepTemplate = "Prefabs/UI/TournamentStep";
  float stepSpacing = 140;

  void Serialize(plat::Fields& f) override;
  void Awake() override;
  void OnDestroy() override;

  void Open() override { SetInfo(); }
  void SetInfo();
  void OnGetReward();
  void OnRefresh();
  void ProcessMessage(const core::UIMessage& message);

 private:
  void MakeRounds();
  void ShowReward();
  core::ListenerToken messageToken_;
};

}  // namespace ui
