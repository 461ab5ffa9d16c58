/*
 * Feeds tower-defence table rows to the shared wave machinery, which counts down, loads and times
 * each wave, and ends the game once nobody on the human's side stands.
 */
#include "match/PlayModeTowerDefence.h"

#include <algorithm>

#include "data/TableManager.h"

namespace match {

bool PlayModeTowerDefence::HasWave(int wave) const {
  return data::TableManager::instance()->GetTowerDefenceWaveInfo(wave) != nullptr;
}

int PlayModeTowerDefence::WaveEnemyAmount(int wave) const {
  const auto* row = data::TableManager::instance()->GetTowerDefenceWaveInfo(wave);
  return row ? row->EnemyAmount : 0;
}

void PlayModeTowerDefence::InitPlay() {
  SetUpGame(core::GameMode::towerDefence, 2);
  // Needs the stage that SetUpGame selected, because its start places cap the enemies stocked per
  // wave.
  StockWaveEnemies();
  currentWaveInfo.reset();
  StartWaveReady();
}

void PlayModeTowerDefence::LoadWave() {
  // Computer control in this mode marches on the centre and strikes what is there.
  LoadWaveRow(data::TableManager::instance()->GetTowerDefenceWaveInfo(currentWaveNo), currentWaveInfo, kEnemyHP);
}

void PlayModeTowerDefence::DiePlayer(fighters::Player* diePlayer, int /*attackPlayerIndex*/) {
  if (!diePlayer || EnemyDown(diePlayer)) return;
  // Enemies of earlier waves get here too, as EnemyDown returns false for them.
  if (std::find(myPlayerTeamList.begin(), myPlayerTeamList.end(), diePlayer) == myPlayerTeamList.end()) return;
  std::erase(myPlayerTeamList, diePlayer);
  if (myPlayerTeamList.empty()) GameEnd();
}

}  // namespace match
