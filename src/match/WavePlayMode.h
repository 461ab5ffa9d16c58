// What the three wave modes (stage, tower defence, team survival) share: the wave number, the
// wave timer's state and the "3, 2, 1, Fight!!" countdown that loads the next wave.
#pragma once
#include <glm/glm.hpp>

#include <map>
#include <vector>

#include "match/GameResultInfoTeamTower.h"
#include "match/PlayMode.h"
#include "match/PlayerInfo.h"
#include "platform/scene/routine.h"

namespace match {

class WavePlayMode : public PlayMode {
 public:
  int currentWaveNo = 0;      // 1-based
  bool waveStart = false;     // a wave has been loaded and its timer runs
  bool waveNextWait = false;  // the wave timer ran out and the next wave is being counted down
  float waveStartTime = 0;
  plat::RoutineHandle waveReadyCo;
  std::vector<fighters::Player*> allocPlayerList;  // enemies taken from the pool, not yet returned
  std::map<int, fighters::Player*> playerDic;      // living enemies of the current wave

  // The countdown before a wave is running.
  bool WaveCountdown() const { return countdown_; }

 protected:
  // Shows the wave banner, counts 3, 2, 1, "Fight!!", then loads the wave (LoadWave).
  void StartWaveReady();
  void StopWaveReady();
  // Puts the current wave's enemies on the floor.
  virtual void LoadWave() = 0;
  // Whether the wave table has that wave.
  virtual bool HasWave(int wave) const = 0;
  // The wave timer: once `waveTime` seconds of the running wave have passed, the next wave (if
  // there is one) is counted in on top of the enemies still on the floor.
  void TickWaveTimer(float waveTime);

  // The current stage's start places; the first is the human's, enemies take the others.
  static std::vector<glm::vec3> EnemyStartPositions();
  // Takes a fighter from the pool and puts it into play as an enemy of team 1 under
  // `playerIndex` at `pos`, with computer control, listed in allocPlayerList and playerDic.
  fighters::Player* SpawnWaveEnemy(const PlayerInfo& info, int playerIndex, const glm::vec3& pos);
  // Pays a tower-defence or team-survival result into the profile and fills its record.
  static void PayTeamTowerResult(GameResultInfoTeamTower& result, int wave, int exp, int gold);

 private:
  plat::Routine WaveReady();
  bool countdown_ = false;
};

}  // namespace match
