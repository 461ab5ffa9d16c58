#include "match/WavePlayMode.h"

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
    co_await plat::WaitForSeconds{1.0f};
  }
  if (hud) hud->SetWaveTimeCount("Fight!!");
  co_await plat::WaitForSeconds{0.5f};
  if (hud) hud->SetWaveTimeCount("");
  countdown_ = false;
  LoadWave();
  waveStart = true;
  waveNextWait = false;
  waveStartTime = 0;
}

}  // namespace match
