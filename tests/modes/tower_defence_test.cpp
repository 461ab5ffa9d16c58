// Tower defence on the real scene: waves with hit points, the wave timer, the end when the human
// falls or the last wave is cleared, the fixed reward, towers that fall, and leaving mid-wave.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "arena/StageManager.h"
#include "arena/StageObjectTower.h"
#include "arena/StageTowerDefence.h"
#include "match/PlayModeTowerDefence.h"
#include "wave_scene.h"

namespace {

using core::GameMode;

// Plays tower defence matches in which the human stands alone against waves of enemies with hit
// points, and checks what ends a match, what it pays and what returns to the enemy pool. StartTD
// goes to the lobby, cuts the wave table if asked and only then starts the match, so the mode
// plays the short table.
struct TowerDefenceTest : modes_test::WaveScene {
  match::PlayModeTowerDefence* mode() { return ModeOf<match::PlayModeTowerDefence>(GameMode::towerDefence); }
  // Keeps only the first `n` waves of the table.
  void KeepWaves(int n) {
    auto& list = tables()->towerDefenceWaveList;
    std::vector<std::pair<int, data::TableTowerDefenceWaveInfo>> keep;
    // Entries are copied before the table is cleared and put back under their own keys. If n is
    // larger than the table, all waves stay.
    for (auto& [k, v] : list)
      if (static_cast<int>(keep.size()) < n) keep.emplace_back(k, v);
    list.clear();
    for (auto& [k, v] : keep) list.Add(k, v);
  }
  // With 0 the table is left whole; a count makes the last wave quick to reach.
  void StartTD(int waves = 0) {
    StartToLobby();
    if (waves > 0) KeepWaves(waves);
    Start(GameMode::towerDefence);
  }
};

TEST_F(TowerDefenceTest, TheHumanFallingInWaveFourEndsWithTheFixedReward) {
  StartTD();
  auto* m = mode();
  ASSERT_NE(dynamic_cast<arena::StageTowerDefence*>(arena::StageManager::instance()->GetCurrentStage()), nullptr);
  // The human is the whole side, so one fall is enough to end the game.
  ASSERT_EQ(m->myPlayerTeamList.size(), 1u);
  for (int wave = 1; wave <= 3; ++wave) {
    ASSERT_NO_FATAL_FAILURE(WaitForWave(m, wave));
    for (auto& [index, p] : m->playerDic) {
      EXPECT_EQ(p->team, 1);
      EXPECT_TRUE(p->useHPMode);
      EXPECT_FLOAT_EQ(p->initHP, 100);
      EXPECT_FALSE(p->GetPlayerInfo().userName.empty()) << "a nickname";
    }
    // The human has index 1, so enemies start at 2. Only the first wave is held to this.
    if (wave == 1) {
      EXPECT_EQ(m->playerDic.begin()->first, 2);
    }
    KillWave(m);
  }
  ASSERT_NO_FATAL_FAILURE(WaitForWave(m, 4));
  // Read after three cleared waves and just before the fall, so the checks below measure only what
  // the end of the game adds.
  const int gold = user()->GetGold(), exp = user()->GetExp(), games = user()->GetGameCount();
  play()->Die(me(), 2);
  EXPECT_TRUE(m->gameEnd);
  EXPECT_FALSE(play()->IsGameStart());
  EXPECT_EQ(user()->GetGold(), gold + 5);
  play()->Die(me(), 2);  // a second decision is ignored
  EXPECT_EQ(user()->GetGold(), gold + 5);
  // 2.9 s and then 0.2 s more put the 3 second mark between the two checks.
  Seconds(2.9f);
  EXPECT_FALSE(hud()->resultShown) << "the result comes 3 seconds after the end";
  Seconds(0.2f);
  ASSERT_TRUE(hud()->resultShown);
  ASSERT_EQ(hud()->teamTowerResult, &m->gameResult);
  EXPECT_EQ(m->gameResult.currentWave, 4);
  EXPECT_EQ(m->gameResult.getGold, 5);
  EXPECT_EQ(m->gameResult.addExp, 5);
  EXPECT_EQ(m->gameResult.bestWave, 0);
  // The result keeps the experience from before the 5 points were added.
  EXPECT_EQ(m->gameResult.prevExp, exp);
  EXPECT_EQ(user()->GetGameCount(), games + 1);
}

TEST_F(TowerDefenceTest, ClearingTheLastWaveEndsTheGameAndFallenTowersDoNot) {
  StartTD(3);
  auto* m = mode();
  auto* stage = dynamic_cast<arena::StageTowerDefence*>(arena::StageManager::instance()->GetCurrentStage());
  ASSERT_NE(stage, nullptr);
  ASSERT_FALSE(stage->tower.empty());
  for (auto& t : stage->tower) t->currentHP = 0;  // every tower down changes nothing
  ASSERT_NO_FATAL_FAILURE(ClearWave(m, 1));
  ASSERT_NO_FATAL_FAILURE(ClearWave(m, 2));
  EXPECT_FALSE(m->gameEnd);
  ASSERT_NO_FATAL_FAILURE(ClearWave(m, 3));
  EXPECT_TRUE(m->gameEnd);
  Seconds(3.1f);
  ASSERT_TRUE(hud()->resultShown);
  EXPECT_EQ(m->gameResult.currentWave, 3);
}

TEST_F(TowerDefenceTest, AnOverrunWaveStaysAndAfterTheLastTimerOnlyAnEmptyFloorEndsTheGame) {
  StartTD(2);
  auto* m = mode();
  ASSERT_NO_FATAL_FAILURE(WaitForWave(m, 1));
  // A copy, because playerDic holds wave 2 later on while the test still needs the fighters of
  // wave 1.
  const auto first = m->playerDic;
  // One falls in the countdown and at least one more must still stand to keep the game open later.
  ASSERT_GE(first.size(), 2u);
  Seconds(17.2f);
  EXPECT_EQ(m->currentWaveNo, 2);
  first.begin()->second->Die();  // one of the old wave falls during the countdown: no early next wave
  EXPECT_TRUE(m->WaveCountdown());
  ASSERT_NO_FATAL_FAILURE(WaitForWave(m, 2));
  Seconds(17.2f);  // the last wave's timer runs out
  EXPECT_TRUE(m->waveNextWait);
  EXPECT_FALSE(m->gameEnd);
  // Walks a copy of the map, since a death that removes its entry from playerDic would break a
  // loop over the original.
  for (auto& [i, p] : std::map(m->playerDic)) p->Die();
  EXPECT_FALSE(m->gameEnd) << "a late clear of the last wave ends nothing while an enemy of an earlier wave stands";
  // This includes the enemy that already fell in the countdown; its second Die must not upset the
  // count of those standing.
  for (auto& [i, p] : first) p->Die();
  // Nothing is left that could push the human off: the game ends, with the same reward.
  EXPECT_TRUE(m->gameEnd);
  EXPECT_EQ(m->gameResult.currentWave, 2);
  EXPECT_EQ(m->gameResult.getGold, 5);
}

TEST_F(TowerDefenceTest, LeavingMidWaveReturnsTheEnemiesWithoutTheirHitPoints) {
  StartTD();
  auto* m = mode();
  ASSERT_NO_FATAL_FAILURE(WaitForWave(m, 1));
  play()->Die(m->playerDic.begin()->second, 1);  // a dead enemy stays out of the pool until the end
  // allocPlayerList still counts the dead enemy, so the pool is short by every fighter taken, not
  // just by those alive.
  EXPECT_EQ(play()->enemyPoolList.size(), 30u - m->allocPlayerList.size());
  play()->EndGame();
  EXPECT_EQ(play()->enemyPoolList.size(), 30u);
  for (auto* o : play()->enemyPoolList) {
    auto* p = o->GetComponent<fighters::Player>();
    // Pool fighters serve other modes too, and team survival expects its enemies without hit
    // points.
    EXPECT_FALSE(p->useHPMode);
    EXPECT_FALSE(o->activeSelf());
  }
  Seconds(20);
  EXPECT_EQ(play()->enemyPoolList.size(), 30u) << "no wave comes in the lobby";
  EXPECT_FALSE(m->waveStart);
}

}  // namespace

TEST_F(TowerDefenceTest, WavesTakingMoreThanThePoolHoldsBuildNoFighterDuringTheMatch) {
  StartTD();
  auto* m = mode();
  ASSERT_NO_FATAL_FAILURE(WaitForWave(m, 1));
  const auto fightersInScene = [&] {
    std::vector<fighters::Player*> all;
    // The true takes in inactive objects as well, so fighters waiting in the pool are counted.
    scene.FindObjectsOfType(all, true);
    return all.size();
  };
  const size_t atStart = fightersInScene();
  KillWave(m);
  int wave = 1;
  // Dead enemies stay in allocPlayerList, so it grows with each wave. The loop ends once more
  // fighters have been taken than the pool size, and it fails if the waves run out first.
  while (m->allocPlayerList.size() <= static_cast<size_t>(match::GamePlayManager::kEnemyPoolSize)) {
    ASSERT_NO_FATAL_FAILURE(ClearWave(m, ++wave));
    ASSERT_FALSE(m->gameEnd) << "wave " << wave;
  }
  EXPECT_EQ(fightersInScene(), atStart) << "the fighters beyond the pool were built at the match start";
  const size_t taken = m->allocPlayerList.size();
  // Sorted as a copy because std::unique only finds equal neighbours; the mode's own list keeps
  // its order.
  std::vector<fighters::Player*> distinct(m->allocPlayerList);
  std::sort(distinct.begin(), distinct.end());
  EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end()) << "each wave enemy is a fighter of its own";
  play()->EndGame();
  // The pool ends up larger than its starting size, as the extra fighters join it too.
  EXPECT_EQ(play()->enemyPoolList.size(), taken) << "all of them back in the pool when the match is left";
}
