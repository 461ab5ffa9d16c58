// Tower defence: the human fighter stands among the towers of a tower-defence stage while waves
// from the tower-defence wave table march on the centre and strike the towers. The game ends when
// the human falls or the last wave is cleared, and pays a fixed small reward.
#pragma once
#include <map>
#include <optional>
#include <vector>

#include "data/table_records.h"
#include "match/GameResultInfoTeamTower.h"
#include "match/WavePlayMode.h"
#include "platform/scene/routine.h"

namespace match {

class PlayModeTowerDefence : public WavePlayMode {
  BRAWLER_COMPONENT(PlayModeTowerDefence)
 public:
  static constexpr float kWaveTime = 17;     // seconds before the next wave comes anyway
  static constexpr float kEnemyHP = 100;     // each attack push costs 40 of them
  static constexpr int kRewardGold = 5;
  static constexpr int kRewardExp = 5;
  static constexpr float kResultDelay = 3;

  std::optional<data::TableTowerDefenceWaveInfo> currentWaveInfo;
  bool gameEnd = false;
  int createPlayerIndex = 1;  // the next player index for an enemy
  std::vector<fighters::Player*> myPlayerTeamList;  // the human's side still standing
  GameResultInfoTeamTower gameResult;

  void Update() override;
  void InitPlay() override;
  void DiePlayer(fighters::Player* diePlayer, int attackPlayerIndex) override;
  void Clear() override;
  void ShowResult();

 private:
  plat::RoutineHandle resultCo_;
  void LoadWave() override;
  void GameEnd();
  bool HasWave(int wave) const override;
};

}  // namespace match
