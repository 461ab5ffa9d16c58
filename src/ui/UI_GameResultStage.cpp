/*
 * Shows the clear, continue or fail panel for a finished stage and leads the player out of it.
 * SetGameResult resets the screen and picks the panel; the two failure panels bring up NEXT
 * through ShowNextAfterCountdown when their timer ends. Both reward buttons and NEXT end in
 * GiveReward, which either runs the shared reward steps or goes home. getReward is the latch
 * between them: whichever button sets it first blocks the others, until an unwatched advert or a
 * new SetGameResult clears it.
 */
#include "ui/UI_GameResultStage.h"

#include <cmath>
#include <string>

#include "match/GamePlayManager.h"
#include "platform/scene/animation.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "ui/UIGlobal.h"
#include "ui/UIManager.h"
#include "ui/UIPlay.h"

namespace ui {

void UI_GameResultStage::Serialize(plat::Fields& f) {
  f("StageClear", StageClear)("StageFail", StageFail)("StageContinue", StageContinue)("goldIcon", goldIcon)(
      "expIcon", expIcon)("goldIconTriple", goldIconTriple)("expIconTriple", expIconTriple)("RewardGold", RewardGold)(
      "RewardExp", RewardExp)("RewardGoldTriple", RewardGoldTriple)("RewardExpTriple", RewardExpTriple)(
      "Button_Continue", Button_Continue)("countdownText", countdownText)("GetTriple", GetTriple)(
      "GetNormal", GetNormal)("Button_Next", Button_Next)("stageText", stageText);
}

void UI_GameResultStage::Awake() {
  Wire(Button_Continue.get(), [this] { OnContinue(); });
  Wire(GetTriple.get(), [this] { OnGetTriple(); });
  Wire(GetNormal.get(), [this] { OnNext(); });
  Wire(Button_Next.get(), [this] { OnNext(); });
}

plat::Animation* UI_GameResultStage::CountdownAnim() const {
  return Button_Continue ? Button_Continue->GetComponent<plat::Animation>() : nullptr;
}

float UI_GameResultStage::CountdownLength() const {
  plat::Animation* anim = CountdownAnim();
  const plat::AnimationClip* clip = anim ? anim->GetClip(kCountdownClip) : nullptr;
  // The fallback of 5 s keeps the continue offer timed even when the button has no such clip.
  return clip ? clip->Length() : 5.0f;
}

// The countdown's seconds follow the clip (it stands still with the clip).
void UI_GameResultStage::Update() {
  if (!NodeShown(StageContinue.get())) return;
  plat::Animation* anim = CountdownAnim();
  plat::AnimationState* st = anim ? anim->State(kCountdownClip) : nullptr;
  // A clip that is missing or stopped reads as 0 seconds left.
  const float left = st && st->playing ? CountdownLength() - st->time : 0;
  // Rounding up keeps 0 for the very end: a 5 s clip at 0.8 s has 4.2 s left and shows 5.
  SetText(countdownText.get(), std::to_string(static_cast<int>(std::ceil(std::max(left, 0.0f)))));
}

void UI_GameResultStage::SetGameResult(const match::GameResultInfoStage& result, int stageNo) {
  // This also stops the timer of an earlier showing, which could otherwise bring up NEXT on the
  // new panel.
  MarkShown();
  gameResult = result;
  getReward = isTriple = false;
  ShowNode(StageClear.get(), false);
  ShowNode(StageFail.get(), false);
  ShowNode(StageContinue.get(), false);
  ShowNode(Button_Next.get(), false);
  Hud()->ShowNativeBanner(false);
  if (UIGlobal* bar = UIManager::instance()->Global()) bar->ShowGoldExp();
  Hud()->SetHideGamePauseButton(false);
  SetText(stageText.get(), "STAGE " + std::to_string(stageNo));

  if (result.clear) {
    ShowNode(StageClear.get(), true);
    SetText(RewardExp.get(), std::to_string(result.addExp));
    SetText(RewardGold.get(), std::to_string(result.getGold));
    // These are display figures only, 40 gold reading as 120; the amounts paid after the advert
    // come back through OnGetTriple's callback.
    SetText(RewardExpTriple.get(), std::to_string(3 * result.addExp));
    SetText(RewardGoldTriple.get(), std::to_string(3 * result.getGold));
    // Nothing to triple: the triple button would only show an advert for nothing.
    ShowNode(GetTriple.get(), result.addExp > 0 || result.getGold > 0);
    ShowNode(GetNormal.get(), true);
  } else if (result.canContinue) {
    ShowNode(StageContinue.get(), true);
    ShowNode(Button_Continue.get(), true);
    if (plat::Animation* anim = CountdownAnim()) {
      anim->Stop();
      // OnContinue can leave the clip at its end, so it is rewound before it plays again.
      if (auto* st = anim->State(kCountdownClip)) st->time = 0;
      anim->Play(kCountdownClip);
    }
    // The timer has the same length as the clip, so NEXT appears as the countdown reaches 0.
    After(CountdownLength(), [this] { ShowNextAfterCountdown(); });
  } else {
    ShowNode(StageFail.get(), true);
    After(kFailNextDelay, [this] { ShowNextAfterCountdown(); });
  }
}

void UI_GameResultStage::ShowNextAfterCountdown() {
  ShowNode(Button_Next.get(), true);
  Hud()->ShowNativeBanner(false);  // no native advert is served to fill the panel
}

void UI_GameResultStage::OnContinue() {
  // The offer is dead once its panel is hidden or NEXT has taken the latch.
  if (!NodeShown(StageContinue.get()) || getReward) return;
  // Timer and clip stop together, so NEXT does not come up while the answer to the offer is
  // pending.
  StopTimer();
  if (plat::Animation* anim = CountdownAnim()) anim->Stop(kCountdownClip);
  plat::Ref<plat::GameObject> self(gameObject());
  match::GamePlayManager::instance()->ContinueGame([this, self](int result) {
    if (!self) return;
    // Only a result of 1 resumes the game; every other value ends the offer.
    if (result == 1) {
      ShowNode(gameObject(), false);
      Hud()->ContinueGame();
      return;
    }
    // Not watched (or no network): the offer is over; NEXT leaves.
    if (plat::Animation* anim = CountdownAnim()) {
      // Starting the clip at its end leaves 0 seconds for Update to show and does not run the
      // countdown again.
      if (auto* st = anim->State(kCountdownClip)) st->time = CountdownLength();
      anim->Play(kCountdownClip);
    }
    ShowNode(Button_Continue.get(), false);
    ShowNextAfterCountdown();
  });
}

void UI_GameResultStage::OnGetTriple() {
  if (!gameResult.clear || getReward) return;
  // The latch is set before the advert is requested, so a second tap, or one on the normal reward,
  // is ignored while it runs.
  getReward = true;
  const bool asked =
      TripleThroughVideo({gameResult.getGold, gameResult.addExp}, [this](bool watched, match::MatchReward r) {
        if (!watched) {
          getReward = false;  // the player may try again
          return;
        }
        // GiveReward reads its amounts from gameResult, so the tripled ones have to be stored
        // before it is called.
        gameResult.getGold = r.gold;
        gameResult.addExp = r.exp;
        isTriple = true;
        // The latch stays set: the tripled reward goes straight into the reward step, so no tap on
        // the normal reward can slip in between and pay the flight twice.
        GiveReward();
      });
  if (!asked) getReward = false;  // no network: the screen stays as it was
}

void UI_GameResultStage::OnNext() {
  if (getReward) return;
  getReward = true;
  GiveReward();
}

void UI_GameResultStage::GiveReward() {
  // The buttons go first, so none of them can be pressed during the flights and popups that
  // follow.
  ShowNode(GetTriple.get(), false);
  ShowNode(GetNormal.get(), false);
  ShowNode(Button_Next.get(), false);
  // A cleared stage with neither gold nor experience also goes home here instead of on to the next
  // stage.
  if (!gameResult.clear || (gameResult.addExp <= 0 && gameResult.getGold <= 0)) {
    OnHome();
    return;
  }
  // The values are matched by position to getGold, addExp, prevExp and prevGrade. All four are
  // int, so a swapped pair would still compile.
  const Reward r{gameResult.getGold, gameResult.addExp, gameResult.prevExp, gameResult.prevGrade};
  // The flights start from the icons of the reward that was taken, and the HUD moves on only after
  // the last popup has closed.
  RewardSteps(r, (isTriple ? goldIconTriple : goldIcon).get(), (isTriple ? expIconTriple : expIcon).get(), kRewardWait,
              [this] { Hud()->OnNext(); });
}

void UI_GameResultStage::OnHome() { Hud()->OnHome(); }

}  // namespace ui
