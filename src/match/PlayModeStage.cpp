#include "match/PlayModeStage.h"

#include <algorithm>
#include <string>

#include "arena/StageManager.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "fighters/Player.h"
#include "match/GamePlayManager.h"
#include "match/MatchDisplay.h"
#include "platform/scene/log.h"
#include "services/SocialSdkInit.h"

namespace match {

bool PlayModeStage::HasWave(int wave) const {
  return data::TableManager::instance()->GetStageModeWaveInfo(stageNo, wave) != nullptr;
}

int PlayModeStage::WaveEnemyAmount(int wave) const {
  const auto* row = data::TableManager::instance()->GetStageModeWaveInfo(stageNo, wave);
  return row ? row->EnemyAmount : 0;
}

// The enemies still on the floor stay when the next wave comes; the last wave has no limit.
void PlayModeStage::Update() { TickWaveTimer(kWaveTime, true); }

void PlayModeStage::InitPlay() {
  auto* tables = data::TableManager::instance();
  stageNo = std::min(data::UserDataManager::instance()->GetStageNo(), tables->MaxStageNo());
  stageNo = std::max(stageNo, 1);
  // Enemies left over from the stage before (forgotten waves) leave with it.
  Clear();
  createPlayerIndex = 1;
  currentWaveNo = continueWaveNo = 1;
  canContinue = true;
  waveStart = waveNextWait = gameEnd = false;
  waveStartTime = 0;
  gameResult = GameResultInfoStage{};
  getGold = getExp = 0;
  currentWaveInfo.reset();
  ForgetWave();
  aliveEnemy.clear();

  auto* stages = arena::StageManager::instance();
  if (const auto* first = tables->GetStageModeWaveInfo(stageNo, 1))
    stages->SelectStageModeStage(first->PrefabIndex);
  else
    plat::Error("stage mode: stage {} has no waves", stageNo);
  StockWaveEnemies();

  // A human still down from a failed stage (its result left through the next button) starts
  // this one on the floor again; otherwise it would miss the stage and no wave could end it.
  fighters::Player* me = GamePlayManager::instance()->GetPlayerMy();
  if (me && (me->isDie || !me->gameObject()->activeSelf())) {
    me->gameObject()->SetActive(true);
    if (auto* stage = stages->GetCurrentStage()) me->gameObject()->SetPosition(stage->GetMyPlayerStartPosition());
  }

  if (auto* hud = Hud()) {
    hud->ShowWaveProgress(true);
    hud->SetStageNo(stageNo);
    hud->SetWavePartition(tables->GetStageModeWaveLength(stageNo));
    hud->SetStageProgress(0);
  }
  StartWaveReady();
}

void PlayModeStage::LoadWave() {
  LoadWaveRow(data::TableManager::instance()->GetStageModeWaveInfo(stageNo, currentWaveNo), currentWaveInfo);
}

void PlayModeStage::DiePlayer(fighters::Player* diePlayer, int /*attackPlayerIndex*/) {
  if (!diePlayer) return;
  auto* play = GamePlayManager::instance();
  if (diePlayer == play->GetPlayerMy()) {
    if (!gameEnd) GameEnd(false);
    return;
  }
  if (!RemoveWaveEnemy(diePlayer)) return;
  std::erase(allocPlayerList, diePlayer);
  play->ReleaseEnemy(diePlayer->gameObject());

  if (gameEnd) {
    // The human is down: what the continue resumes depends on what is left of the wave. The
    // leftovers of a wave whose timer ran out falling now beat nothing: the continue counts in
    // the wave that was coming.
    continueWaveNo = currentWaveNo;
    std::erase(aliveEnemy, diePlayer);
    if (WaveCleared()) continueWaveNo = currentWaveNo + 1;
    return;
  }
  if (!WaveCleared()) return;

  // The wave is cleared within its time.
  if (currentWaveInfo) {
    getGold += currentWaveInfo->RewardGold;
    getExp += currentWaveInfo->RewardExp;
  }
  continueWaveNo = currentWaveNo + 1;
  const int waves = data::TableManager::instance()->GetStageModeWaveLength(stageNo);
  if (auto* hud = Hud()) hud->SetStageProgress(waves > 0 ? static_cast<float>(currentWaveNo) / waves : 1.0f);
  if (!NextWave()) GameEnd(true);
}

void PlayModeStage::GameEnd(bool clear) {
  if (gameEnd) return;
  auto* play = GamePlayManager::instance();
  aliveEnemy.clear();
  // A wave on the floor (its timer running, or the last wave gone past its time) freezes where
  // it is: a continue lets it go on instead of counting the whole wave in again.
  if (!WaveCountdown() && !playerDic.empty()) {
    for (auto& [index, enemy] : playerDic) {
      enemy->Stop();
      enemy->StopAI();
      aliveEnemy.push_back(enemy);
    }
  }
  Decide();
  gameResult.clear = clear;
  play->GameEnd();
  if (auto* me = play->GetPlayerMy()) me->Stop();
  ShowResultAfter(kResultDelay);
  services::SocialSdkInit::instance()->LogEvent(
      "EndStageMode", {{"Level", std::to_string(stageNo)}, {"Result", clear ? "Success" : "Fail"}});
  if (clear) {
    ++stageNo;
    data::UserDataManager::instance()->SetStageNo(stageNo);
  }
}

void PlayModeStage::ShowResult() {
  auto* user = data::UserDataManager::instance();
  const int prevGrade = user->GetGrade(), prevExp = user->GetExp();
  // Each result pays what was gathered since the last one: after a continue the waves paid by
  // the first result are not paid again.
  if (getExp > 0) {
    user->AddExp(getExp);
    user->UpgradeGrade();
  }
  if (getGold > 0) user->AddGold(getGold);
  gameResult.canContinue = canContinue;
  gameResult.currentWave = currentWaveNo;
  gameResult.getGold = getGold;
  gameResult.addExp = getExp;
  gameResult.prevExp = prevExp;
  gameResult.prevGrade = prevGrade;
  getGold = getExp = 0;
  if (auto* hud = Hud()) hud->SetGameResultModeStage(gameResult);
  user->SetGameCount();
}

void PlayModeStage::ContinueGame() {
  if (auto* me = GamePlayManager::instance()->GetPlayerMy()) me->Respawn();
  waveStart = false;
  canContinue = false;  // one continue per stage
  gameEnd = false;
  if (!aliveEnemy.empty()) {
    // The frozen wave goes on, its timer from where it stopped.
    waveStart = true;
    for (auto* enemy : aliveEnemy) {
      enemy->SetAI();
      enemy->Ready(false);
    }
  } else if (HasWave(continueWaveNo)) {
    StartWaveReady();
  } else {
    GameEnd(true);
  }
  if (auto* hud = Hud()) {
    hud->SetWaveTimeCount("");
    // Play resumes: the result is no longer up (the back key pauses again, Enter leaves nothing).
    hud->CloseStageResult();
  }
}

void PlayModeStage::Clear() {
  ClearWaves();
  aliveEnemy.clear();
}

}  // namespace match
