// What the three wave modes (stage, tower defence, team survival) share: the wave number, the
// wave timer's state, the "3, 2, 1, Fight!!" countdown that loads the next wave, putting a wave's
// enemies on the floor, taking one out when it falls, and the routine that shows the result.
#pragma once
#include <glm/glm.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fighters/PlayerInfo.h"
#include "match/PlayMode.h"
#include "platform/scene/routine.h"

namespace match {

struct GameResultInfoTeamTower;

class WavePlayMode : public PlayMode {
 public:
  int currentWaveNo = 0;      // 1-based
  bool waveStart = false;     // a wave has been loaded and its timer runs
  bool waveNextWait = false;  // the wave timer ran out (and the next wave, if any, is counted down)
  float waveStartTime = 0;
  bool gameEnd = false;       // the game is decided
  int createPlayerIndex = 1;  // the running enemy index (see NextEnemyIndex)
  plat::RoutineHandle waveReadyCo;
  std::vector<fighters::Player*> allocPlayerList;  // enemies taken from the pool, not yet returned
  std::map<int, fighters::Player*> playerDic;      // living enemies of the current wave

  // The countdown before a wave is running.
  bool WaveCountdown() const { return countdown_; }
  bool GameDecided() const override { return gameEnd; }
  // Not while a countdown runs with no enemy of a wave on the floor.
  bool FightOn() const override { return !countdown_ || !playerDic.empty(); }
  virtual void ShowResult() = 0;

 protected:
  // Shows the wave banner, counts 3, 2, 1, "Fight!!", then loads the wave (LoadWave).
  void StartWaveReady();
  void StopWaveReady();
  // Puts the current wave's enemies on the floor.
  virtual void LoadWave() = 0;
  // Whether the wave table has that wave.
  virtual bool HasWave(int wave) const = 0;
  // How many enemies the wave table's row puts on the floor (0: no such wave).
  virtual int WaveEnemyAmount(int wave) const = 0;
  // At the match start, once its stage is chosen: the fighter pool gets what every wave of the
  // mode could take from it, and the roster models for them and `mates` more fighters of drawn
  // looks, so no wave builds a fighter or a model while the match runs.
  void StockWaveEnemies(int mates = 0);
  // The player index the next enemy gets; the counter grows by one per enemy.
  virtual int NextEnemyIndex() const { return createPlayerIndex; }

  // The wave timer: once `waveTime` seconds of the running wave have passed, the next wave (if
  // there is one) is counted in on top of the enemies still on the floor. With
  // `lastWaveOpenEnded` the last wave then simply goes on without a limit (stage mode);
  // otherwise its timer stays run out and clearing the floor no longer wins.
  void TickWaveTimer(float waveTime, bool lastWaveOpenEnded);

  // Loading a wave: forgets the last wave's enemies (those still alive fight on uncounted), then
  // puts up to `amount` enemies with `info`, each under a nickname of its own, on the stage's
  // start places after the human's, with computer control, team 1 and, when `hitPoints` > 0,
  // that many hit points.
  void LoadWaveEnemies(const fighters::PlayerInfo& info, int amount, float hitPoints = 0);
  // Loads the wave of a table row (none: the wave is empty): grade-1 enemies with the row's
  // amount and levels; the row is kept in `current`.
  template <class Row>
  void LoadWaveRow(const Row* row, std::optional<Row>& current, float hitPoints = 0) {
    if (!row) {
      ForgetWave();
      return;
    }
    current = *row;
    fighters::PlayerInfo info;
    info.grade = 1;
    info.attackLv = row->EnemyAttackLv;
    info.defenceLv = row->EnemyDefenceLv;
    LoadWaveEnemies(info, row->EnemyAmount, hitPoints);
  }
  // An enemy of the current wave is out: it leaves the count. False when it was none of them.
  bool RemoveWaveEnemy(fighters::Player* p);
  // The current wave's enemies leave the count (those still alive fight on uncounted).
  void ForgetWave();
  // The current wave is beaten in time: none of it left, no countdown pending, its timer not
  // run out (the timer-out flag outlives a decided game, so a continue reads it too).
  bool WaveCleared() const { return playerDic.empty() && !countdown_ && !waveNextWait; }
  // After a cleared wave: counts the next one in; false when there is none.
  bool NextWave();
  // Decides the game once: the countdown stops, no wave runs. False when it was decided already.
  bool Decide();
  // After `delay` seconds of game time: the human stops, then ShowResult.
  void ShowResultAfter(float delay);
  // Returns every enemy taken from the pool, stopped and reset, and stops the countdown and the
  // result routine: the match is left.
  void ClearWaves();

  // Pays a tower-defence or team-survival result into the profile and fills its record.
  static void PayTeamTowerResult(GameResultInfoTeamTower& result, int wave, int exp, int gold);

 private:
  plat::Routine WaveReady();
  plat::RoutineHandle resultCo_;
  bool countdown_ = false;
  std::vector<glm::vec3> startPlaces_;  // the stage's start places, refilled for each wave
  // Entries of playerDic that left it, kept with their room for the next wave's enemies.
  std::vector<std::map<int, fighters::Player*>::node_type> spareEntries_;
  void CountIn(fighters::Player* enemy);
};

}  // namespace match
