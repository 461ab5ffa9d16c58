// The in-match display's parts for the wave modes: the wave banner with its countdown, the stage
// progress bar divided into the stage's waves, the respawn countdown of team survival and the
// results of stage, tower defence and team survival games. The state is kept here and logged;
// the screens draw it.
#include <algorithm>
#include <string>

#include "match/GameResultInfoStage.h"
#include "match/GameResultInfoTeamTower.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "presentation/SoundManager.h"
#include "ui/UIPlay.h"
#include "ui/UI_GameResultStage.h"
#include "ui/UI_GameResultTeamTower.h"

namespace ui {

namespace {
void Show(plat::GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

using presentation::EffectSoundType;
using presentation::SoundManager;

void UIPlay::ShowWaveInfo() {
  ++waveInfoShownCount;
  RefreshWaveTexts();
}

void UIPlay::RefreshWaveTexts() {
  if (auto* t = waveInfoText.get()) {
    std::string line = waveNoText;
    if (!waveTimeCountText.empty()) line += (line.empty() ? "" : "   ") + waveTimeCountText;
    if (waveProgressShown && currentStageNo > 0)
      line += (line.empty() ? "" : "\n") + std::string("STAGE ") + std::to_string(currentStageNo) + "   " +
              std::to_string(static_cast<int>(stageProgress * 100 + 0.5f)) + "%";
    t->text = line;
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
  RefreshWaveTexts();
}

// The bar has divider layouts for stages of two or more waves; any other count shows none.
void UIPlay::SetWavePartion(int no) { wavePartition = no >= 2 ? no : 0; }

void UIPlay::SetStageNo(int stageNo) {
  currentStageNo = stageNo;
  nextStageNo = stageNo + 1;
  plat::Info("stage {}", stageNo);
}

void UIPlay::SetStageProgress(float progress) {
  stageProgress = std::clamp(progress, 0.0f, 1.0f);
  plat::Info("stage {} progress {:.0f}%", currentStageNo, stageProgress * 100);
  RefreshWaveTexts();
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
  resultShown = true;
  stageResult = &result;
  // A stage that may still be continued keeps the match elements: play may resume.
  const bool over = result.clear || !result.canContinue;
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
    if (waveInfoText) Show(waveInfoText->gameObject(), false);  // the wave banner makes way
    SetHideGamePauseButton(false);
    Show(Pop_GamePause.get(), false);
    Show(screen->gameObject(), true);
    screen->SetGameResult(result, currentStageNo);
  } else {
    ShowResultPanel(result.clear ? "STAGE " + std::to_string(currentStageNo) + " CLEAR!"
                                 : "STAGE FAILED AT WAVE " + std::to_string(result.currentWave),
                    "+" + std::to_string(result.addExp) + " EXP     +" + std::to_string(result.getGold) + " GOLD");
  }
  RefreshWaveTexts();
}

void UIPlay::SetGameResultModeTeamTower(const match::GameResultInfoTeamTower& result) {
  resultShown = true;
  teamTowerResult = &result;
  HideDistanceInfo();
  waveProgressShown = false;
  respawnInfoShown = false;
  plat::Info("result: wave {} reached, +{} exp, +{} gold", result.currentWave, result.addExp, result.getGold);
  SoundManager::PlayResult(EffectSoundType::gameend, result.getGold);
  if (UI_GameResultTeamTower* screen = GameResultTeamTower.get()) {
    ShowResultScreen(screen->gameObject());
    screen->SetGameResult(result);
    RefreshWaveTexts();
    return;
  }
  ShowResultPanel("WAVE " + std::to_string(result.currentWave) + " REACHED",
                  "+" + std::to_string(result.addExp) + " EXP     +" + std::to_string(result.getGold) + " GOLD");
  RefreshWaveTexts();
}

}  // namespace ui
