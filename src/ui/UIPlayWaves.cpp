// The in-match display's parts for the wave modes: the wave banner with its countdown, the stage
// progress bar divided into the stage's waves, the respawn countdown of team survival and the
// results of stage, tower defence and team survival games. The state is kept here and logged;
// the screens draw it.
#include <algorithm>
#include <string>

#include "core/TimeManager.h"
#include "match/GameResultInfoStage.h"
#include "match/GameResultInfoTeamTower.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "presentation/SoundManager.h"
#include "ui/UIPlay.h"
#include "ui/UIPopupShared.h"
#include "ui/UI_GameResultStage.h"
#include "ui/UI_GameResultTeamTower.h"

namespace ui {

using presentation::EffectSoundType;
using presentation::SoundManager;

void UIPlay::ShowWaveInfo() {
  ++waveInfoShownCount;
  RefreshWaveTexts();
}

void UIPlay::RefreshWaveTexts() {
  if (auto* t = waveInfoText.get()) {
    // Written into the text's own room, which outlives the frame ("WAVE 12   Fight!!" is longer
    // than a string holds without the heap).
    std::string& line = t->text;
    line = waveNoText;
    if (!waveTimeCountText.empty()) {
      if (!line.empty()) line += "   ";
      line += waveTimeCountText;
    }
    // Without a progress bar in the scene the stage and its progress are written here.
    if (waveProgressShown && currentStageNo > 0 && !waveProgress) {
      if (!line.empty()) line += '\n';
      line += "STAGE ";
      line += std::to_string(currentStageNo);
      line += "   ";
      line += std::to_string(static_cast<int>(stageProgress * 100 + 0.5f));
      line += '%';
    }
  }
  if (auto* t = respawnInfoText.get()) t->text = respawnInfoShown ? "BACK IN " + respawnTimeText : std::string();
}

void UIPlay::SetWaveTimeCount(const std::string& text) {
  waveTimeCountText = text;
  if (!text.empty()) plat::Info("{} {}", waveNoText, text);
  RefreshWaveTexts();
}

void UIPlay::SetWaveNo(int waveNo) {
  waveNoText = "WAVE " + std::to_string(waveNo);
  RefreshWaveTexts();
}

void UIPlay::ShowWaveProgress(bool show) {
  waveProgressShown = show;
  ShowNode(waveProgress.get(), show);
  RefreshWaveTexts();
}

// Layout n-2 divides the bar for a stage of n waves. As designed, a count of 1 shows none and so
// does a count equal to the number of layouts or more (the layouts go one past the longest stage).
void UIPlay::SetWavePartition(int no) {
  wavePartition = no >= 2 ? no : 0;
  for (auto& layout : wavePartitionLayouts) ShowNode(layout.get(), false);
  if (no >= 2 && no <= static_cast<int>(wavePartitionLayouts.size()) - 1)
    ShowNode(wavePartitionLayouts[static_cast<size_t>(no - 2)].get(), true);
}

void UIPlay::SetStageNo(int stageNo) {
  currentStageNo = stageNo;
  nextStageNo = stageNo + 1;
  if (auto* t = currentStageNoText.get()) t->text = std::to_string(currentStageNo);
  if (auto* t = nextStageNoText.get()) t->text = std::to_string(nextStageNo);
  plat::Info("stage {}", stageNo);
}

// The fill moves at once; the trailing fill waits half a second, then catches up over 0.3 s of
// the clock's real time.
void UIPlay::SetStageProgress(float progress) {
  stageProgress = std::clamp(progress, 0.0f, 1.0f);
  if (auto* bar = waveProgressBar01.get()) bar->SetFillAmount(stageProgress);
  StopRoutine(showProgressCo_);
  if (stageProgress == 0) {
    if (auto* trail = waveProgressBar02.get()) trail->SetFillAmount(0);
  } else {
    showProgressCo_ = StartRoutine(TrailProgress());
  }
  plat::Info("stage {} progress {:.0f}%", currentStageNo, stageProgress * 100);
  RefreshWaveTexts();
}

plat::Routine UIPlay::TrailProgress() {
  co_await plat::WaitForSeconds{kTrailWait};
  plat::Image* bar = waveProgressBar01.get();
  plat::Image* trail = waveProgressBar02.get();
  if (!bar || !trail) co_return;
  auto* clock = core::TimeManager::instance();
  const float rate = (bar->fillAmount - trail->fillAmount) / kTrailTime;
  if (rate <= 0) co_return;
  float last = clock->GetGameTime(), elapsed = 0;
  while (elapsed < kTrailTime) {
    co_await plat::WaitForSeconds{0.016666f};
    const float now = clock->GetGameTime();
    elapsed += now - last;
    trail->SetFillAmount(std::min(trail->fillAmount + rate * (now - last), bar->fillAmount));
    last = now;
  }
  trail->SetFillAmount(bar->fillAmount);
}

void UIPlay::SetRespawnInfo(bool show) {
  respawnInfoShown = show;
  RefreshWaveTexts();
}

void UIPlay::SetRespawnTime(const std::string& text) {
  respawnTimeText = text;
  plat::Info("back in {}", text);
  RefreshWaveTexts();
}

void UIPlay::SetGameResultModeStage(const match::GameResultInfoStage& result) {
  SetResultShown(true);
  stageResult = &result;
  // A stage that may still be continued keeps the match elements: play may resume.
  const bool over = result.clear || !result.canContinue;
  StopTutorial();
  ShowNode(killCountBase.get(), false);  // the result's grade bar takes its corner; play brings it back
  if (over) {
    HideMatchElements();
    waveProgressShown = false;
    respawnInfoShown = false;
  }
  plat::Info("stage result: {} at wave {}{}, +{} exp, +{} gold", result.clear ? "cleared" : "failed",
             result.currentWave, !result.clear && result.canContinue ? " (continue offered)" : "", result.addExp,
             result.getGold);
  SoundManager::PlayResult(result.clear ? EffectSoundType::win : EffectSoundType::lose, result.getGold);
  if (UI_GameResultStage* screen = GameResultStage.get()) {
    if (waveInfoText) ShowNode(waveInfoText->gameObject(), false);  // the wave banner makes way
    SetHideGamePauseButton(false);
    ShowNode(Pop_GamePause.get(), false);
    ShowNode(screen->gameObject(), true);
    screen->SetGameResult(result, currentStageNo);
  } else {
    ShowResultScreen(nullptr);  // a scene without the screen: the match elements make way all the same
  }
  RefreshWaveTexts();
}

void UIPlay::SetGameResultModeTeamTower(const match::GameResultInfoTeamTower& result) {
  SetResultShown(true);
  teamTowerResult = &result;
  HideDistanceInfo();
  waveProgressShown = false;
  respawnInfoShown = false;
  plat::Info("result: wave {} reached, +{} exp, +{} gold", result.currentWave, result.addExp, result.getGold);
  SoundManager::PlayResult(EffectSoundType::gameend, result.getGold);
  UI_GameResultTeamTower* screen = GameResultTeamTower.get();
  ShowResultScreen(screen ? screen->gameObject() : nullptr);
  if (screen) screen->SetGameResult(result);
  RefreshWaveTexts();
}

}  // namespace ui
