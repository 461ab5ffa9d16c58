// What tower defence and team survival share on top of the wave modes: the human's side, the
// 17-second wave timer whose run-out last wave can no longer be won by clearing it in time, the
// fixed small reward, and the result shown 3 seconds after the decision.
#pragma once
#include <vector>

#include "core/GameTypes.h"
#include "match/GameResultInfoTeamTower.h"
#include "match/WavePlayMode.h"

namespace match {

class TeamTowerPlayMode : public WavePlayMode {
 public:
  static constexpr float kWaveTime = 17;  // seconds before the next wave comes anyway
  static constexpr int kRewardGold = 5;
  static constexpr int kRewardExp = 5;
  static constexpr float kResultDelay = 3;

  std::vector<fighters::Player*> myPlayerTeamList;  // members of the human's side standing
  GameResultInfoTeamTower gameResult;

  void Update() override { TickWaveTimer(kWaveTime, false); }
  void ShowResult() override;

 protected:
  // The common start: first enemy index, wave 1, a fresh record, a random stage of the mode, the
  // human alone on its side.
  void SetUpGame(core::GameMode mode, int firstEnemyIndex);
  // A fighter fell: an enemy of the current wave leaves the count, and a wave beaten in time
  // brings the next one or, after the last, ends the game; once the last wave's timer has run out
  // the game ends when no enemy of any wave is left standing. False when the fighter was no
  // enemy of the current wave.
  bool EnemyDown(fighters::Player* p);
  // The last wave's timer has run out (clearing its enemies no longer counts as a cleared wave).
  bool LastWaveRanOut() const;
  // Decides the game once, pays the fixed reward and shows the result after its delay.
  virtual void GameEnd();
};

}  // namespace match
