// The real game scene for the wave modes: start a mode from the lobby, wait for a wave to come
// on the floor, calm its enemies (they stand still instead of fighting, so the rules are driven
// by scripted deaths) and knock them out.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "fighters/Player.h"
#include "flow/GameManager.h"
#include "match/GamePlayManager.h"
#include "support/game_fixture.h"
#include "ui/UIManager.h"

namespace modes_test {

struct WaveScene : testing_support::GameFixture {
  match::GamePlayManager* play() { return match::GamePlayManager::instance(); }
  data::UserDataManager* user() { return data::UserDataManager::instance(); }
  data::TableManager* tables() { return data::TableManager::instance(); }
  ui::UIPlay* hud() { return ui::UIManager::instance()->Play(); }
  fighters::Player* me() { return play()->GetPlayerMy(); }

  template <class Mode>
  Mode* ModeOf(core::GameMode m) {
    return static_cast<Mode*>(play()->GetPlayMode(m));
  }

  void Start(core::GameMode m) { flow::GameManager::instance()->StartGame(m); }

  // Runs until the mode's wave is on the floor, then calms its enemies.
  template <class Mode>
  void WaitForWave(Mode* mode, int wave) {
    ASSERT_TRUE(RunUntil([&] { return mode->waveStart && mode->currentWaveNo == wave && !mode->WaveCountdown(); }, 20))
        << "wave " << wave << " never came";
    Calm(mode->playerDic);
  }
  static void Calm(const std::map<int, fighters::Player*>& enemies) {
    for (auto& [i, p] : enemies) p->StopAI();
  }
  // Knocks out every enemy of the current wave, credited to the human.
  template <class Mode>
  void KillWave(Mode* mode) {
    const auto enemies = mode->playerDic;
    for (auto& [i, p] : enemies) play()->Die(p, 1);
  }
  // Waits the countdown out, then knocks the whole wave out.
  template <class Mode>
  void ClearWave(Mode* mode, int wave) {
    WaitForWave(mode, wave);
    KillWave(mode);
  }
  // Rewarded videos are watched to their end (a paid continue goes through).
  void WatchVideos() { fake.adverts.autoReward = 1; }
};

}  // namespace modes_test
