/*
 * Carries a result screen from its first frame to the callback that finishes it. MarkShown has to
 * run when the screen comes up, because TapAllowed measures from the time and frame it records.
 * RewardSteps starts the flights, then passes `end` along through GradeUpStep and
 * CheckCharacterUpgrade, which calls it or hands it to the last popup. The reward flow and the
 * screen's timer have separate handles, so After can replace the timer without ending the flow.
 */
#include "ui/UI_GameResult.h"

#include <string>

#include "core/TimeManager.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "presentation/SoundManager.h"
#include "ui/UIGlobal.h"
#include "ui/UIGoldThrow.h"
#include "ui/UIManager.h"
#include "ui/UIPlay.h"
#include "ui/UIPopupShared.h"
#include "ui/UI_PopupGetSkin.h"

namespace ui {


std::string RankWithSuffix(int rank) {
  const char* suffix = rank == 1 ? "st" : rank == 2 ? "nd" : rank == 3 ? "rd" : "th";
  return std::to_string(rank) + suffix;
}

std::string RankRowText(int rank) { return rank >= 1 && rank <= 3 ? RankWithSuffix(rank) : std::to_string(rank); }

UIPlay* UI_GameResult::Hud() const { return UIManager::instance()->Play(); }

void UI_GameResult::MarkShown() {
  StopTimer();
  // A reward flow still waiting from an earlier showing would otherwise open its popups over the
  // new result.
  StopRoutine(flowCo_);
  shownAt_ = time().realtimeSinceStartup;
  shownFrame_ = time().frameCount;
}

bool UI_GameResult::TapAllowed() const {
  // Both conditions must hold: a later frame, and 0.4 s passed. A screen shown at 10.0 s takes
  // taps from 10.4 s.
  return time().frameCount > shownFrame_ && time().realtimeSinceStartup >= shownAt_ + kTapDelay;
}

void UI_GameResult::Wire(plat::Button* button, std::function<void()> action) {
  if (!button) return;
  button->onClick.AddListener([this, action = std::move(action)] {
    // A refused tap makes no sound either.
    if (!TapAllowed()) return;
    presentation::SoundManager::PlayTap();
    action();
  });
}

void UI_GameResult::Wire(plat::GameObject* node, std::function<void()> action) {
  if (node) Wire(node->GetComponent<plat::Button>(), std::move(action));
}

bool UI_GameResult::TripleThroughVideo(match::MatchReward paid,
                                       std::function<void(bool watched, match::MatchReward tripled)> answered) {
  // The advert can outlast the screen, so each callback tests this reference before it calls back
  // into the screen's code.
  plat::Ref<plat::GameObject> self(gameObject());
  return ShowRewardedAdvert(
      *this, "GetTriple",
      [self, paid, answered] {
        if (self) answered(true, match::PayTripledReward(paid));
      },
      [self, paid, answered] {
        if (self) answered(false, paid);
      });
}

void UI_GameResult::After(float seconds, std::function<void()> then) {
  StopTimer();
  timer_ = StartRoutine(core::ShowWait(seconds, std::move(then)));
}

void UI_GameResult::StopTimer() { StopRoutine(timer_); }

void UI_GameResult::RewardSteps(const Reward& r, plat::GameObject* goldIcon, plat::GameObject* expIcon, float wait,
                                std::function<void()> end) {
  auto* user = data::UserDataManager::instance();
  UIGlobal* bar = UIManager::instance()->Global();
  if (bar) bar->ShowGold();
  if (r.getGold > 0) UIGoldThrow::Throw(goldIcon, r.getGold);
  // The callback keeps its own copy of r but reads the current grade when it runs, so the bar
  // moves from the grade before the match to the one reached.
  if (r.addExp > 0 && r.prevGrade < data::TableManager::instance()->MaxGradeLv())
    UIGoldThrow::FlyExp(expIcon, [r, user] {
      if (UIGlobal* g = UIManager::instance()->Global())
        g->SetExpProgress(r.prevGrade, user->GetGrade(), r.prevExp, r.addExp);
    });
  StopRoutine(flowCo_);
  // The wait is a fixed time, not tied to the flights' arrival, so `wait` has to be long enough
  // for them to be seen.
  flowCo_ = StartRoutine(core::ShowWait(wait, [this, r, end = std::move(end)] { GradeUpStep(r, end); }));
}

void UI_GameResult::GradeUpStep(const Reward& r, std::function<void()> end) {
  const int grade = data::UserDataManager::instance()->GetGrade();
  // With prevGrade 3 and a current grade of 3 the popup is skipped; with 4 it shows the change
  // from 3 to 4 first. The popup path needs the play HUD to exist.
  if (r.prevGrade >= grade) {
    CheckCharacterUpgrade(r, std::move(end));
    return;
  }
  Hud()->OpenPopGradeChange(r.prevGrade, grade, [this, r, end = std::move(end)] { CheckCharacterUpgrade(r, end); });
}

void UI_GameResult::CheckCharacterUpgrade(const Reward& r, std::function<void()> end) {
  // The lookup uses the grade from before the match, even when the grade has just risen. A
  // negative result means there is no character to show.
  const int next = data::TableManager::instance()->GetCharacterUnlockList(r.prevGrade);
  if (next < 0) {
    if (end) end();
    return;
  }
  UIManager::instance()->OnOpenPopupGetSkin(UI_PopupGetSkin::kAfterGame, next, r.prevExp, r.addExp, r.prevGrade,
                                            std::move(end));
}

}  // namespace ui
