// One round of the tournament ladder in the tournament popup: passed, playable (its play button)
// or locked, and on round 1 the countdown to the next opening while the tournament is closed.
#pragma once
#include "platform/scene/component.h"
#include "platform/ui/ui_widgets.h"

namespace ui {

class UITournamentStep : public plat::Component {
  BRAWLER_COMPONENT(UITournamentStep)
 public:
  plat::Ref<plat::GameObject> buttonEnable, buttonPassed, buttonLocked;
  plat::Ref<plat::Text> remainTime;
  plat::Ref<plat::Text> roundText;  // "ROUND n"
  int step = 0;

  void Serialize(plat::Fields& f) override;
  void Awake() override;

  // Shows the look of round `step` for the current tournament state.
  void SetInfo(int step);
  void SetRemainTime(int seconds);
  // The play button: starts this round.
  void OnStartGame();
};

}  // namespace ui
