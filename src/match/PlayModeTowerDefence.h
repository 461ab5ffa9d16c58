// Tower defence: the human fighter stands among the towers of a tower-defence stage while waves
// from the tower-defence wave table march on the centre and strike the towers. The game ends when
// the human falls or the last wave is cleared in time, and pays a fixed small reward.
#pragma once
#include <optional>

#include "data/table_records.h"
#include "match/TeamTowerPlayMode.h"

namespace match {

class PlayModeTowerDefence : public TeamTowerPlayMode {
  BRAWLER_COMPONENT(PlayModeTowerDefence)
 public:
  static constexpr float kEnemyHP = 100;  // each attack push costs 40 of them

  std::optional<data::TableTowerDefenceWaveInfo> currentWaveInfo;

  void InitPlay() override;
  void DiePlayer(fighters::Player* diePlayer, int attackPlayerIndex) override;
  void Clear() override { ClearWaves(); }

 private:
  void LoadWave() override;
  bool HasWave(int wave) const override;
  int WaveEnemyAmount(int wave) const override;
};

}  // namespace match
