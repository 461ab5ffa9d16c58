#include "match/PlayModeTowerDefence.h"

#include <algorithm>

#include "arena/StageManager.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "fighters/Player.h"
#include "match/GamePlayManager.h"
#include "platform/scene/log.h"
#include "ui/UIManager.h"

namespace match {

namespace {
ui::UIPlay* Hud() { return ui::UIManager::instance()->Play(); }
}  // namespace

bool PlayModeTowerDefence::HasWave(int wave) const {
  return data::TableManager::instance()->GetTowerDefenceWaveInfo(wave) != nullptr;
}

void PlayModeTowerDefence::Update() { TickWaveTimer(kWaveTime); }

void PlayModeTowerDefence::InitPlay() {
  createPlayerIndex = 2;
  currentWaveNo = 1;
  waveStart = waveNextWait = gameEnd = false;
  waveStartTime = 0;
  gameResult = GameResultInfoTeamTower{};
  currentWaveInfo.reset();
  playerDic.clear();
  arena::StageManager::instance()->SelectStage(core::GameMode::towerDefence);
  myPlayerTeamList.clear();
  if (auto* me = GamePlayManager::instance()->GetPlayerMy()) myPlayerTeamList.push_back(me);
  StartWaveReady();
}

void PlayModeTowerDefence::LoadWave() {
  playerDic.clear();  // enemies of earlier waves fight on but no longer count
  const auto* row = data::TableManager::instance()->GetTowerDefenceWaveInfo(currentWaveNo);
  if (!row) return;
  currentWaveInfo = *row;
  PlayerInfo info;
  info.grade = 1;
  info.attackLv = row->EnemyAttackLv;
  info.defenceLv = row->EnemyDefenceLv;
  const std::vector<glm::vec3> positions = EnemyStartPositions();
  for (int i = 0; i < row->EnemyAmount && i + 1 < static_cast<int>(positions.size()); ++i) {
    // Computer control in this mode marches on the centre and strikes what is there.
    SpawnWaveEnemy(info, createPlayerIndex, positions[static_cast<size_t>(i) + 1])->SetHP(kEnemyHP);
    ++createPlayerIndex;
  }
}

void PlayModeTowerDefence::DiePlayer(fighters::Player* diePlayer, int /*attackPlayerIndex*/) {
  if (!diePlayer) return;
  auto it = playerDic.find(diePlayer->playerIndex);
  if (it != playerDic.end() && it->second == diePlayer) {
    // Dead enemies stay out of the pool until the match is left.
    playerDic.erase(it);
    // While the next wave is being counted down the old one no longer counts. After the last
    // wave's timer has run out there is no next wave: clearing the floor still ends the game,
    // or a human who outlasts every enemy would be left alone on the floor with no way to win.
    if (!playerDic.empty() || WaveCountdown() || gameEnd) return;
    waveStart = false;
    if (HasWave(currentWaveNo + 1)) {
      ++currentWaveNo;
      StartWaveReady();
    } else {
      GameEnd();
    }
    return;
  }
  if (std::find(myPlayerTeamList.begin(), myPlayerTeamList.end(), diePlayer) == myPlayerTeamList.end()) return;
  std::erase(myPlayerTeamList, diePlayer);
  if (myPlayerTeamList.empty()) GameEnd();
}

void PlayModeTowerDefence::GameEnd() {
  if (gameEnd) return;
  gameEnd = true;
  waveStart = false;
  StopWaveReady();
  PayTeamTowerResult(gameResult, currentWaveNo, kRewardExp, kRewardGold);
  auto* play = GamePlayManager::instance();
  play->GameEnd();
  StopRoutine(resultCo_);
  resultCo_ = StartRoutine(GamePlayManager::ShowWait(kResultDelay, [this] {
    if (auto* me = GamePlayManager::instance()->GetPlayerMy()) me->Stop();
    ShowResult();
  }));
}

void PlayModeTowerDefence::ShowResult() {
  if (auto* hud = Hud()) hud->SetGameResultModeTeamTower(gameResult);
  data::UserDataManager::instance()->SetGameCount();
}

void PlayModeTowerDefence::Clear() {
  auto* play = GamePlayManager::instance();
  for (auto* p : allocPlayerList) {
    // Stopped and reset so that their labels and health bars go back to the display and a
    // fighter drawn from the pool later is no longer counting hit points.
    p->Stop();
    p->ResetPlayer();
    p->useHPMode = false;
    std::erase(play->playerActiveList, p);
    play->ReleaseEnemy(p->gameObject());
  }
  allocPlayerList.clear();
  playerDic.clear();
  StopWaveReady();
  StopRoutine(resultCo_);
  waveStart = false;
}

}  // namespace match
