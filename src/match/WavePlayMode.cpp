#include "match/WavePlayMode.h"

#include "arena/StageManager.h"
#include "data/UserDataManager.h"
#include "fighters/Player.h"
#include "match/GamePlayManager.h"
#include "presentation/SoundManager.h"
#include "ui/UIManager.h"

namespace match {

void WavePlayMode::StartWaveReady() {
  StopWaveReady();
  waveReadyCo = StartRoutine(WaveReady());
}

void WavePlayMode::StopWaveReady() {
  StopRoutine(waveReadyCo);
  countdown_ = false;
}

plat::Routine WavePlayMode::WaveReady() {
  countdown_ = true;
  ui::UIPlay* hud = ui::UIManager::instance()->Play();
  if (hud) {
    hud->ShowWaveInfo();
    hud->SetWaveNo(currentWaveNo);
  }
  for (const char* count : {"3", "2", "1"}) {
    if (hud) hud->SetWaveTimeCount(count);
    presentation::SoundManager::Play(presentation::EffectSoundType::countdown);
    co_await plat::WaitForSeconds{1.0f};
  }
  if (hud) hud->SetWaveTimeCount("Fight!!");
  presentation::SoundManager::Play(presentation::EffectSoundType::fight);
  co_await plat::WaitForSeconds{0.5f};
  if (hud) hud->SetWaveTimeCount("");
  countdown_ = false;
  LoadWave();
  waveStart = true;
  waveNextWait = false;
  waveStartTime = 0;
}

void WavePlayMode::TickWaveTimer(float waveTime) {
  if (!waveStart || waveNextWait) return;
  waveStartTime += time().deltaTime;
  if (waveStartTime <= waveTime) return;
  waveNextWait = true;
  if (HasWave(currentWaveNo + 1)) {
    ++currentWaveNo;
    StartWaveReady();
  }
}

std::vector<glm::vec3> WavePlayMode::EnemyStartPositions() {
  auto* stage = arena::StageManager::instance()->GetCurrentStage();
  return stage ? stage->GetStartPosition() : std::vector<glm::vec3>{};
}

fighters::Player* WavePlayMode::SpawnWaveEnemy(const PlayerInfo& info, int playerIndex, const glm::vec3& pos) {
  auto* play = GamePlayManager::instance();
  plat::GameObject* obj = play->AllocEnemy();
  obj->SetActive(true);
  auto* enemy = obj->GetComponent<fighters::Player>();
  allocPlayerList.push_back(enemy);
  enemy->Init(playerIndex, info, pos);
  enemy->ResetPlayer();
  enemy->Ready(true);
  enemy->SetAI();
  enemy->team = 1;
  playerDic[enemy->playerIndex] = enemy;
  play->AddPlayer(enemy);
  return enemy;
}

void WavePlayMode::PayTeamTowerResult(GameResultInfoTeamTower& result, int wave, int exp, int gold) {
  auto* user = data::UserDataManager::instance();
  result.prevGrade = user->GetGrade();
  result.prevExp = user->GetExp();
  user->AddExp(exp);
  user->UpgradeGrade();
  user->AddGold(gold);
  result.currentWave = wave;
  result.bestWave = 0;
  result.getGold = gold;
  result.addExp = exp;
}

}  // namespace match
