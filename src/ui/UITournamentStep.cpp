/*
 * Shows one tournament round as passed, playable or locked and starts it from its play button.
 * SetInfo hides all three looks and then shows the one that fits the player's current round, or
 * the locked one while the tournament is closed. The step it stores is what OnStartGame later
 * compares with the current round.
 */
#include "ui/UITournamentStep.h"

#include "data/UserDataManager.h"
#include "flow/GameManager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template.h"
#include "ui/UIMain.h"
#include "ui/UIPopupShared.h"

namespace ui {

void UITournamentStep::Serialize(plat::Fields& f) {
  f("buttonEnable", buttonEnable)("buttonPassed", buttonPassed)("buttonLocked", buttonLocked)("remainTime", remainTime)(
      "roundText", roundText)("step", step);
}

void UITournamentStep::Awake() {
  if (plat::GameObject* o = buttonEnable.get())
    if (auto* b = o->GetComponent<plat::Button>()) b->onClick.AddListener([this] { OnStartGame(); });
}

void UITournamentStep::SetInfo(int s) {
  step = s;
  ShowNode(buttonEnable.get(), false);
  ShowNode(buttonPassed.get(), false);
  ShowNode(buttonLocked.get(), false);
  if (roundText) roundText->text = "ROUND " + std::to_string(step);
  if (remainTime) remainTime->text.clear();
  auto* gm = flow::GameManager::instance();
  if (gm->IsOpenTournament()) {
    const int current = data::UserDataManager::instance()->GetCurrentTournamentRound();
    // With current round 3, steps 1 and 2 show as passed, 3 gets the play button and 4 onwards are
    // locked.
    ShowNode(step < current ? buttonPassed.get() : step == current ? buttonEnable.get() : buttonLocked.get(), true);
    return;
  }
  ShowNode(buttonLocked.get(), true);
  // The other rounds keep the countdown text cleared above. The cast drops any fraction of a
  // second.
  if (step == 1) SetRemainTime(static_cast<int>(gm->GetTournamentRemainTime()));
}

void UITournamentStep::SetRemainTime(int seconds) {
  if (remainTime) remainTime->text = UIMain::FormatRemainTime(seconds);
}

void UITournamentStep::OnStartGame() {
  auto* gm = flow::GameManager::instance();
  // Only the playable round starts (a stale tap after the look changed does nothing).
  if (!gm->IsOpenTournament() || data::UserDataManager::instance()->GetCurrentTournamentRound() != step) return;
  gm->StartGame(core::GameMode::tournament);
  // Only the first round also opens the tournament run; later rounds just start their game.
  if (step == 1) gm->StartTournament();
}

}  // namespace ui
