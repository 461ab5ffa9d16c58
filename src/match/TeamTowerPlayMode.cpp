#include "match/TeamTowerPlayMode.h"

#include "arena/StageManager.h"
#include "data/UserDataManager.h"
#include "match/GamePlayManager.h"
#include "ui/UIManager.h"

namespace match {

void TeamTowerPlayMode::SetUpGame(core::GameMode mode, int firstEnemyIndex) {
  createPlayerIndex = firstEnemyIndex;
  currentWaveNo = 1;
  waveStart = waveNextWait = gameEnd = false;
  waveStartTime = 0;
  gameResult = GameResultInfoTeamTower{};
  ForgetWave();
  arena::StageManager::instance()->SelectStage(mode);
  myPlayerTeamList.clear();
  if (auto* me = GamePlayManager::instance()->GetPlayerMy()) myPlayerTeamList.push_back(me);
}

bool TeamTowerPlayMode::EnemyDown(fighters::Player* p) {
  if (!RemoveWaveEnemy(p)) return false;
  // Dead enemies stay out of the pool until the match is left. While the next wave is counted
  // down, or after the last wave's timer has run out, clearing the floor wins nothing.
  if (!gameEnd && WaveCleared() && !NextWave()) GameEnd();
  return true;
}

void TeamTowerPlayMode::GameEnd() {
  if (!Decide()) return;
  PayTeamTowerResult(gameResult, currentWaveNo, kRewardExp, kRewardGold);
  GamePlayManager::instance()->GameEnd();
  ShowResultAfter(kResultDelay);
}

void TeamTowerPlayMode::ShowResult() {
  if (auto* hud = ui::UIManager::instance()->Play()) hud->SetGameResultModeTeamTower(gameResult);
  data::UserDataManager::instance()->SetGameCount();
}

}  // namespace match
