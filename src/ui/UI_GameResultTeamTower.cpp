#include "ui/UI_GameResultTeamTower.h"

#include <string>

#include "platform/scene/game_object.h"
#include "ui/UIGlobal.h"
#include "ui/UIManager.h"
#include "ui/UIPlay.h"

namespace ui {

void UI_GameResultTeamTower::Serialize(plat::Fields& f) {
  f("goldIcon", goldIcon)("expIcon", expIcon)("RewardGold", RewardGold)("RewardExp", RewardExp)(
      "currentBest", currentBest)("newBest", newBest)("currentBestWave", currentBestWave)("newBestWave", newBestWave)(
      "currentWave", currentWave)("Button_GetTriple", Button_GetTriple)("Button_Next", Button_Next);
}

void UI_GameResultTeamTower::Awake() {
  Wire(Button_GetTriple.get(), [this] { OnGetTriple(); });
  Wire(Button_Next.get(), [this] { OnNext(); });
}

void UI_GameResultTeamTower::ShowReward() {
  SetText(RewardExp.get(), std::to_string(gameResult.addExp));
  SetText(RewardGold.get(), std::to_string(gameResult.getGold));
}

void UI_GameResultTeamTower::SetGameResult(const match::GameResultInfoTeamTower& result) {
  MarkShown();
  gameResult = result;
  getReward = isTriple = false;
  ShowReward();
  ShowNode(currentBest.get(), false);
  SetText(currentBestWave.get(), std::to_string(result.bestWave));
  // No best wave is kept yet (the record carries 0): the best line stays away rather than
  // announcing a best of 0 under a higher wave.
  ShowNode(newBest.get(), result.bestWave > 0);
  SetText(newBestWave.get(), std::to_string(result.bestWave));
  SetText(currentWave.get(), std::to_string(result.currentWave));
  if (UIGlobal* bar = UIManager::instance()->Global()) bar->ShowGoldExp();
  Hud()->SetHideGamePauseButton(false);
  ShowNode(Button_GetTriple.get(), result.addExp > 0 || result.getGold > 0);
  ShowNode(Button_Next.get(), false);
  After(kNextDelay, [this] { ShowNode(Button_Next.get(), true); });
}

// Both buttons make way while the video is up; a video not watched (or one that failed) brings
// both back, so the player can try again or leave.
void UI_GameResultTeamTower::OnGetTriple() {
  if (getReward) return;
  getReward = true;
  StopTimer();
  const bool nextShown = NodeShown(Button_Next.get());
  ShowNode(Button_GetTriple.get(), false);
  ShowNode(Button_Next.get(), false);
  const auto bringBack = [this] {
    ShowNode(Button_GetTriple.get(), true);
    ShowNode(Button_Next.get(), true);
  };
  const bool asked = TripleThroughVideo(
      {gameResult.getGold, gameResult.addExp}, [this, bringBack](bool watched, match::MatchReward r) {
        getReward = false;  // cleared first: the reward step below must not be refused
        if (!watched) {
          bringBack();
          return;
        }
        gameResult.getGold = r.gold;
        gameResult.addExp = r.exp;
        isTriple = true;
        ShowReward();
        OnNext();
      });
  if (asked) return;
  // No network: the screen stays as it was.
  getReward = false;
  ShowNode(Button_GetTriple.get(), true);
  if (nextShown) ShowNode(Button_Next.get(), true);
  else After(kNextDelay, [this] { ShowNode(Button_Next.get(), true); });
}

void UI_GameResultTeamTower::OnNext() {
  if (getReward) return;
  getReward = true;  // one reward step per screen
  StopTimer();
  ShowNode(Button_GetTriple.get(), false);
  ShowNode(Button_Next.get(), false);
  if (gameResult.addExp <= 0 && gameResult.getGold <= 0) {
    Hud()->OnHome();
    return;
  }
  const Reward r{gameResult.getGold, gameResult.addExp, gameResult.prevExp, gameResult.prevGrade};
  RewardSteps(r, goldIcon.get(), expIcon.get(), kRewardWait, [this] { Hud()->OnHome(); });
}

}  // namespace ui
