// What the three wave modes (stage, tower defence, team survival) share: the wave number, the
// wave timer's state and the "3, 2, 1, Fight!!" countdown that loads the next wave.
#pragma once
#include "match/PlayMode.h"
#include "platform/routine.h"

namespace match {

class WavePlayMode : public PlayMode {
 public:
  int currentWaveNo = 0;      // 1-based
  bool waveStart = false;     // a wave has been loaded and its timer runs
  bool waveNextWait = false;  // the wave timer ran out and the next wave is being counted down
  float waveStartTime = 0;
  plat::RoutineHandle waveReadyCo;

  // The countdown before a wave is running.
  bool WaveCountdown() const { return countdown_; }

 protected:
  // Shows the wave banner, counts 3, 2, 1, "Fight!!", then loads the wave (LoadWave).
  void StartWaveReady();
  void StopWaveReady();
  // Puts the current wave's enemies on the floor.
  virtual void LoadWave() = 0;

 private:
  plat::Routine WaveReady();
  bool countdown_ = false;
};

}  // namespace match
