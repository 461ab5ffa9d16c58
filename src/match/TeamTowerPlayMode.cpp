#include "match/TeamTowerPlayMode.h"

#include <algorithm>

#include "arena/StageManager.h"
#include "data/UserDataManager.h"
#include "fighters/Player.h"
#include "match/GamePlayManager.h"
#include "match/MatchDisplay.h"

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
  const bool counted = RemoveWaveEnemy(p);
  if (gameEnd) return counted;
  // Dead enemies stay out of the pool until the match is left. While the next wave is counted
  // down, or after the last wave's timer has run out, clearing the floor wins nothing.
  const bool lastWaveCleared = counted && WaveCleared() && !NextWave();
  // Or the last wave ran out of time and now no enemy of any wave stands: nothing is left that
  // could push the side off, so the game would never end. The side has outlasted every wave.
  const bool nobodyLeft = LastWaveRanOut() && std::all_of(allocPlayerList.begin(), allocPlayerList.end(),
                                                          [](const fighters::Player* e) { return e->isDie; });
  if (lastWaveCleared || nobodyLeft) GameEnd();
  return counted;
}

bool TeamTowerPlayMode::LastWaveRanOut() const {
  return waveNextWait && !WaveCountdown() && !HasWave(currentWaveNo + 1);
}

void TeamTowerPlayMode::GameEnd() {
  if (!Decide()) return;
  PayTeamTowerResult(gameResult, currentWaveNo, kRewardExp, kRewardGold);
  GamePlayManager::instance()->GameEnd();
  ShowResultAfter(kResultDelay);
}

void TeamTowerPlayMode::ShowResult() {
  if (auto* hud = Hud()) hud->SetGameResultModeTeamTower(gameResult);
  data::UserDataManager::instance()->SetGameCount();
}

}  // namespace match
