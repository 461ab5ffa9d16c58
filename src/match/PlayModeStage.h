// Stage mode: numbered stages of waves from the stage-mode wave table. The human fighter fights
// every wave alone; a wave cleared within its time pays its gold and experience, clearing the
// last wave clears the stage and moves the profile on to the next one, and falling off fails
// the stage with one paid continue per stage.
#pragma once
#include <map>
#include <optional>
#include <vector>

#include "data/table_records.h"
#include "match/GameResultInfoStage.h"
#include "match/WavePlayMode.h"
#include "platform/scene/routine.h"

namespace match {

class PlayModeStage : public WavePlayMode {
  BRAWLER_COMPONENT(PlayModeStage)
 public:
  static constexpr float kWaveTime = 17;           // seconds a wave has before the next one comes
  static constexpr float kResultDelay = 1;         // seconds from the decision to the result

  int stageNo = 0;
  int continueWaveNo = 0;  // the wave a continue checks for
  std::optional<data::TableStageModeWaveInfo> currentWaveInfo;
  std::vector<fighters::Player*> aliveEnemy;  // frozen when the human fell, resumed by a continue
  GameResultInfoStage gameResult;
  bool canContinue = false;
  int getGold = 0;
  int getExp = 0;

  void Update() override;
  void InitPlay() override;
  void ContinueGame() override;
  void DiePlayer(fighters::Player* diePlayer, int attackPlayerIndex) override;
  void Clear() override;
  void ShowResult() override;

 private:
  void LoadWave() override;
  // Here the counter holds the last index given, so the next enemy gets one more.
  int NextEnemyIndex() const override { return createPlayerIndex + 1; }
  void GameEnd(bool clear);
  bool HasWave(int wave) const override;
  int WaveEnemyAmount(int wave) const override;
};

}  // namespace match
