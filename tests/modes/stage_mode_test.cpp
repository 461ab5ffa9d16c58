// Stage mode on the real scene: waves counted down and loaded, cleared waves paying, the stage
// number advancing, the wave timer, falling off, the paid continue and leaving mid-wave.
#include <gtest/gtest.h>

#include <set>

#include "arena/StageManager.h"
#include "core/GameConfig.h"
#include "match/PlayModeStage.h"
#include "platform/physics/physics.h"
#include "presentation/Effect.h"
#include "support/borrowed_ui.h"
#include "ui/UIPlayerInfo.h"
#include "ui/UI_GameResultStage.h"
#include "wave_scene.h"

namespace {

using testing_support::LabelOf;

using core::GameMode;

struct StageModeTest : modes_test::WaveScene {
  match::PlayModeStage* mode() { return ModeOf<match::PlayModeStage>(GameMode::stage); }
  const data::TableStageModeWaveInfo& Row(int stage, int wave) { return *tables()->GetStageModeWaveInfo(stage, wave); }
  // Knocks out the waves from `from` to the stage's last as each comes in.
  void ClearWavesFrom(int from) {
    const int waves = tables()->GetStageModeWaveLength(mode()->stageNo);  // a clear moves the stage number on
    for (int w = from; w <= waves; ++w) ASSERT_NO_FATAL_FAILURE(ClearWave(mode(), w));
  }
  // Stage 9 has three waves.
  void StartStage(int stageNo = 9) {
    StartToLobby();
    user()->SetStageNo(stageNo);
    Start(GameMode::stage);
  }
  int StartPlaces() { return static_cast<int>(arena::StageManager::instance()->GetCurrentStage()->GetStartPosition().size()); }
};

TEST_F(StageModeTest, ClearingEveryWaveInTimePaysTheirSumAndAdvancesTheStage) {
  StartStage(9);
  auto* m = mode();
  ASSERT_EQ(tables()->GetStageModeWaveLength(9), 3);
  EXPECT_EQ(m->stageNo, 9);
  EXPECT_TRUE(hud()->waveProgressShown);
  EXPECT_EQ(hud()->currentStageNo, 9);
  EXPECT_EQ(hud()->wavePartition, 3);
  // The countdown comes first: no enemy before "Fight!!" is over.
  EXPECT_TRUE(m->WaveCountdown());
  EXPECT_EQ(hud()->waveNoText, "WAVE 1");
  EXPECT_EQ(hud()->waveTimeCountText, "3");
  Seconds(2.2f);
  EXPECT_EQ(hud()->waveTimeCountText, "1");
  EXPECT_TRUE(m->playerDic.empty());

  const int gold = user()->GetGold(), games = user()->GetGameCount();
  std::set<int> indices;
  int expected = 0;
  for (int wave = 1; wave <= 3; ++wave) {
    ASSERT_NO_FATAL_FAILURE(WaitForWave(m, wave));
    const int amount = std::min(Row(9, wave).EnemyAmount, StartPlaces() - 1);
    ASSERT_EQ(static_cast<int>(m->playerDic.size()), amount) << "wave " << wave;
    for (auto& [index, p] : m->playerDic) {
      EXPECT_TRUE(indices.insert(index).second) << "player indices run on from wave to wave";
      EXPECT_EQ(p->team, 1);
      EXPECT_FALSE(p->GetPlayerInfo().userName.empty()) << "a nickname";
      EXPECT_EQ(p->GetPlayerInfo().attackLv, Row(9, wave).EnemyAttackLv);
    }
    KillWave(m);
    expected += Row(9, wave).RewardGold;
    EXPECT_EQ(m->getGold, expected);
    EXPECT_FLOAT_EQ(hud()->stageProgress, wave / 3.0f);
  }
  EXPECT_EQ(*indices.begin(), 2);
  EXPECT_TRUE(m->gameEnd);
  EXPECT_TRUE(m->gameResult.clear);
  EXPECT_EQ(user()->GetStageNo(), 10) << "the cleared stage moves the profile on";
  ASSERT_EQ(fake.appEvents.Count("EndStageMode"), 1);
  EXPECT_EQ(fake.appEvents.events.back().Param("Level"), "9");
  EXPECT_EQ(fake.appEvents.events.back().Param("Result"), "Success");
  EXPECT_FALSE(hud()->resultShown);
  Seconds(1.1f);
  ASSERT_TRUE(hud()->resultShown);
  ASSERT_EQ(hud()->stageResult, &m->gameResult);
  EXPECT_EQ(m->gameResult.getGold, expected);
  EXPECT_EQ(m->gameResult.addExp, Row(9, 1).RewardExp + Row(9, 2).RewardExp + Row(9, 3).RewardExp);
  EXPECT_EQ(m->gameResult.currentWave, 3);
  EXPECT_EQ(user()->GetGold(), gold + expected);
  EXPECT_EQ(user()->GetGameCount(), games + 1);
  EXPECT_EQ(play()->enemyPoolList.size(), 30u) << "every knocked-out enemy went back to the pool";
}

TEST_F(StageModeTest, AWaveNotClearedInTimeIsOverrunByTheNextAndPaysNothing) {
  StartStage(9);
  auto* m = mode();
  ASSERT_NO_FATAL_FAILURE(WaitForWave(m, 1));
  // A copy, because the mode's own list changes as the waves go on, while the check below needs
  // the fighters of wave 1.
  const auto first = m->playerDic;
  // Long enough to use up the first wave's time, yet short enough to stop within the countdown of
  // the second.
  Seconds(17.2f);
  EXPECT_EQ(m->currentWaveNo, 2);
  EXPECT_TRUE(m->WaveCountdown());
  for (auto& [i, p] : first) EXPECT_TRUE(p->gameObject()->activeSelf()) << "the old enemies stay on the floor";
  // These enemies do fall, but their wave's time is already over, so its gold is not added.
  KillWave(m);  // during the countdown
  EXPECT_EQ(m->getGold, 0);
  ASSERT_NO_FATAL_FAILURE(WaitForWave(m, 2));
  KillWave(m);
  EXPECT_EQ(m->getGold, Row(9, 2).RewardGold) << "only the wave cleared in time pays";

  // The last wave has no time limit: clearing it late still clears the stage.
  ASSERT_NO_FATAL_FAILURE(WaitForWave(m, 3));
  // Longer than the 17.2 s that overran wave 1, so a time limit on the last wave would show here.
  Seconds(20);
  EXPECT_EQ(m->currentWaveNo, 3);
  EXPECT_FALSE(m->gameEnd);
  KillWave(m);
  EXPECT_TRUE(m->gameEnd);
  EXPECT_TRUE(m->gameResult.clear);
  EXPECT_EQ(m->getGold, Row(9, 2).RewardGold + Row(9, 3).RewardGold);
}

TEST_F(StageModeTest, FallingFailsTheStageAndOneContinueResumesTheFrozenWave) {
  StartToLobby();
  int stage = 1;  // the first stage whose wave 2 brings two enemies or more
  while (!tables()->GetStageModeWaveInfo(stage, 2) || tables()->GetStageModeWaveInfo(stage, 2)->EnemyAmount < 2) {
    ASSERT_LT(stage, tables()->MaxStageNo()) << "no stage has a wave 2 of two enemies";
    ++stage;
  }
  user()->SetStageNo(stage);
  Start(GameMode::stage);
  WatchVideos();
  auto* m = mode();
  const int gold0 = user()->GetGold();
  ASSERT_NO_FATAL_FAILURE(ClearWave(m, 1));
  const int g1 = Row(stage, 1).RewardGold;
  ASSERT_NO_FATAL_FAILURE(WaitForWave(m, 2));
  play()->Die(m->playerDic.begin()->second, 1);  // one of wave 2 out before the human falls
  const auto left = m->playerDic;
  play()->Die(me(), 3);
  EXPECT_TRUE(m->gameEnd);
  EXPECT_FALSE(m->gameResult.clear);
  EXPECT_EQ(m->aliveEnemy.size(), left.size()) << "the rest of the wave is frozen for a continue";
  EXPECT_EQ(fake.appEvents.events.back().Param("Result"), "Fail");
  EXPECT_EQ(user()->GetStageNo(), stage);
  Seconds(1.1f);
  ASSERT_TRUE(hud()->resultShown);
  EXPECT_TRUE(m->gameResult.canContinue);
  EXPECT_EQ(m->gameResult.currentWave, 2);
  EXPECT_EQ(m->gameResult.getGold, g1);
  EXPECT_EQ(user()->GetGold(), gold0 + g1);
  EXPECT_FALSE(hud()->killCountBase->activeSelf()) << "the knock-out box gives way to the result's grade bar";

  int answer = -1;
  play()->ContinueGame([&](int r) { answer = r; });
  ASSERT_TRUE(RunUntil([&] { return answer >= 0; }, 5));
  ASSERT_EQ(answer, 1);
  EXPECT_FALSE(m->gameEnd);
  EXPECT_TRUE(m->waveStart) << "the frozen wave goes on";
  EXPECT_FALSE(m->canContinue);
  EXPECT_TRUE(me()->gameObject()->activeSelf());
  EXPECT_TRUE(play()->IsGameStart());
  EXPECT_FALSE(hud()->resultShown) << "the result is no longer up once play resumes";
  Calm(m->playerDic);
  KillWave(m);
  ASSERT_NO_FATAL_FAILURE(ClearWavesFrom(3));
  EXPECT_TRUE(m->gameResult.clear);
  Seconds(1.1f);
  // The result after the continue pays the waves cleared since; the first one stays paid once.
  int since = 0;
  for (int w = 2; w <= tables()->GetStageModeWaveLength(stage); ++w) since += Row(stage, w).RewardGold;
  EXPECT_EQ(m->gameResult.getGold, since);
  EXPECT_EQ(user()->GetGold(), gold0 + g1 + since);
}

TEST_F(StageModeTest, ASecondFallOffersNoContinueAndAFallInTheCountdownRestartsIt) {
  StartStage(9);
  WatchVideos();
  auto* m = mode();
  ASSERT_NO_FATAL_FAILURE(ClearWave(m, 1));
  ASSERT_TRUE(m->WaveCountdown());
  play()->Die(me(), 0);  // during the countdown of wave 2
  EXPECT_FALSE(m->WaveCountdown());
  // No enemy of wave 2 had come yet, so there is nothing to freeze. The continue therefore has to
  // run the countdown again, and it does so without moving on to wave 3.
  EXPECT_TRUE(m->aliveEnemy.empty());
  Seconds(1.1f);
  int answer = -1;
  play()->ContinueGame([&](int r) { answer = r; });
  ASSERT_TRUE(RunUntil([&] { return answer >= 0; }, 5));
  EXPECT_TRUE(m->WaveCountdown()) << "the countdown starts again";
  EXPECT_EQ(m->currentWaveNo, 2);
  ASSERT_NO_FATAL_FAILURE(WaitForWave(m, 2));

  // The continue has been used by now, so this fall, with the wave running, must end the stage for
  // good.
  play()->Die(me(), 0);
  Seconds(1.1f);
  ASSERT_TRUE(hud()->resultShown);
  EXPECT_FALSE(m->gameResult.canContinue) << "one continue per stage";
  EXPECT_FALSE(m->gameResult.clear);
}

TEST_F(StageModeTest, LeavingMidWaveReturnsEveryEnemyAndStopsTheWaves) {
  StartStage(9);
  auto* m = mode();
  ASSERT_NO_FATAL_FAILURE(WaitForWave(m, 1));
  Seconds(17.2f);  // wave 1 overrun: its enemies stay, forgotten, while wave 2 comes
  ASSERT_NO_FATAL_FAILURE(WaitForWave(m, 2));
  play()->EndGame();
  // The full thirty includes the overrun enemies of wave 1, so leaving has to return more than the
  // wave being played.
  EXPECT_EQ(play()->enemyPoolList.size(), 30u);
  EXPECT_FALSE(m->waveStart);
  EXPECT_FALSE(m->WaveCountdown());
  // Longer than a countdown and a wave's time together, so a wave timer left running would bring
  // enemies or move the wave number.
  Seconds(20);
  EXPECT_TRUE(m->allocPlayerList.empty()) << "no wave comes in the lobby";
  EXPECT_EQ(m->currentWaveNo, 2);
}

TEST_F(StageModeTest, AStageNumberBeyondTheTablePlaysTheLastStage) {
  StartToLobby();
  const int last = tables()->MaxStageNo();
  // The profile may hold a number past the table's end; the mode falls back to the last stage,
  // which has to load and bring enemies like any other.
  user()->SetStageNo(last + 5);
  Start(GameMode::stage);
  EXPECT_EQ(mode()->stageNo, last);
  ASSERT_NE(arena::StageManager::instance()->GetCurrentStage(), nullptr);
  ASSERT_NO_FATAL_FAILURE(WaitForWave(mode(), 1));
  EXPECT_FALSE(mode()->playerDic.empty());
}

TEST_F(StageModeTest, TheNextButtonAfterAClearPlaysTheNextStage) {
  StartStage(1);
  auto* m = mode();
  ASSERT_NO_FATAL_FAILURE(ClearWavesFrom(1));
  Seconds(1.1f);
  ASSERT_TRUE(hud()->resultShown);
  // A mine left on the floor of stage 1 does not wait in stage 2.
  plat::GameObject* mine = scene.Instantiate("Prefabs/Item/Mine");
  play()->AddMine(mine);
  plat::Ref<plat::GameObject> left(mine);
  play()->OnNext();
  fake.adverts.autoInterstitial = 1;
  ASSERT_TRUE(RunUntil([&] { return m->stageNo == 2 && m->WaveCountdown(); }, 20)) << "stage 2 never started";
  EXPECT_FALSE(left) << "the last stage's mine is gone";
  EXPECT_TRUE(play()->mineList.empty());
  EXPECT_FALSE(m->gameEnd);
  EXPECT_EQ(hud()->currentStageNo, 2);
  ASSERT_NO_FATAL_FAILURE(WaitForWave(m, 1));
  EXPECT_EQ(m->playerDic.begin()->first, 2) << "player indices start again in a new stage";
  ASSERT_NE(me()->playerInfoUI.get(), nullptr) << "the human plays the next stage under its name";
  EXPECT_TRUE(me()->playerInfoUI->gameObject()->activeSelf());
}

TEST_F(StageModeTest, LeavingAFailedStageThroughTheNextButtonPlaysItAgainWithTheHumanBack) {
  StartStage(3);
  auto* m = mode();
  ASSERT_NO_FATAL_FAILURE(WaitForWave(m, 1));
  play()->Die(me(), 2);
  me()->gameObject()->SetActive(false);  // as a real fall leaves it
  Seconds(1.1f);
  ASSERT_TRUE(hud()->resultShown);
  fake.adverts.autoInterstitial = 1;
  play()->OnNext();
  ASSERT_TRUE(RunUntil([&] { return !m->gameEnd && m->WaveCountdown(); }, 20)) << "the stage never started again";
  EXPECT_EQ(m->stageNo, 3) << "a failed stage is not skipped";
  EXPECT_TRUE(me()->gameObject()->activeSelf());
  EXPECT_GT(me()->gameObject()->position().y, 0);
  ASSERT_NO_FATAL_FAILURE(ClearWavesFrom(1));
  EXPECT_TRUE(m->gameResult.clear);
}

}  // namespace

namespace {

struct StageContinueTest : StageModeTest {
  // Stage 9 played to its last wave, which then runs past its time (it has no limit).
  void PlayTheLastWavePastItsTime() {
    StartStage(9);
    WatchVideos();
    ASSERT_NO_FATAL_FAILURE(ClearWave(mode(), 1));
    ASSERT_NO_FATAL_FAILURE(ClearWave(mode(), 2));
    ASSERT_NO_FATAL_FAILURE(WaitForWave(mode(), 3));
    Seconds(17.2f);
  }
  int Continue() {
    int answer = -1;
    play()->ContinueGame([&](int r) { answer = r; });
    EXPECT_TRUE(RunUntil([&] { return answer >= 0; }, 5));
    return answer;
  }
};

// Wave 2 runs out of time, the human falls in the countdown of the last wave and the leftovers of
// wave 2 fall while it is down: the last wave never came, so the continue counts it in.
TEST_F(StageContinueTest, AfterAnOverrunWaveTheContinueBringsTheLastWaveInsteadOfClearing) {
  StartStage(9);
  WatchVideos();
  auto* m = mode();
  ASSERT_NO_FATAL_FAILURE(ClearWave(m, 1));
  ASSERT_NO_FATAL_FAILURE(WaitForWave(m, 2));
  Seconds(17.2f);
  ASSERT_EQ(m->currentWaveNo, 3);
  ASSERT_TRUE(m->WaveCountdown());
  play()->Die(me(), 0);
  // The human is already down, and this empties the floor while the wave number stands at 3. An
  // empty floor on the last wave must not count as a clear when that wave has not come.
  KillWave(m);  // wave 2's leftovers
  Seconds(1.1f);
  ASSERT_TRUE(hud()->resultShown);
  ASSERT_EQ(Continue(), 1);
  EXPECT_FALSE(m->gameEnd);
  EXPECT_FALSE(m->gameResult.clear);
  EXPECT_EQ(user()->GetStageNo(), 9) << "the stage is not cleared";
  EXPECT_TRUE(m->WaveCountdown());
  ASSERT_NO_FATAL_FAILURE(WaitForWave(m, 3));
  EXPECT_FALSE(m->playerDic.empty());
}

// The last wave runs past its time (no limit), the human falls and the rest of the wave falls
// while it is down: the continue finds nothing left and clears the stage, and play does not
// resume under that result.
TEST_F(StageContinueTest, AContinueThatClearsTheStageLeavesTheControlsDown) {
  ASSERT_NO_FATAL_FAILURE(PlayTheLastWavePastItsTime());
  auto* m = mode();
  play()->Die(me(), 0);
  KillWave(m);
  Seconds(1.1f);
  ASSERT_EQ(Continue(), 1);
  EXPECT_TRUE(m->gameEnd);
  EXPECT_TRUE(m->gameResult.clear);
  EXPECT_EQ(user()->GetStageNo(), 10);
  EXPECT_FALSE(play()->IsGameStart());
  EXPECT_FALSE(play()->controllerMain->activeSelf()) << "no controls under the result";
  Seconds(1.1f);
  EXPECT_TRUE(hud()->resultShown);
}

// The last wave goes past its time (no limit), the human falls into the water with the wave on
// the floor, and the continue is tapped on the result: the wave is frozen and goes on as it was,
// not counted in again on top of itself, and its enemies fight on under their name labels.
TEST_F(StageContinueTest, AContinueInTheLastWavePastItsTimeResumesItsEnemiesUnderTheirNames) {
  ASSERT_NO_FATAL_FAILURE(PlayTheLastWavePastItsTime());
  auto* m = mode();
  const auto wave = m->playerDic;
  ASSERT_FALSE(m->waveStart) << "past its time";
  ASSERT_EQ(m->playerDic, wave);
  const size_t taken = m->allocPlayerList.size();
  me()->gameObject()->SetPosition({0, -11, 0});
  Frames(2);
  ASSERT_TRUE(m->gameEnd);
  EXPECT_EQ(m->aliveEnemy.size(), wave.size()) << "the wave on the floor is frozen";
  ASSERT_TRUE(RunUntil([&] { return hud()->resultShown; }, 3));
  Seconds(0.5f);
  Tap(hud()->GameResultStage->Button_Continue.get());
  ASSERT_TRUE(RunUntil([&] { return !m->gameEnd; }, 3)) << "no continue";
  Frames(2);
  EXPECT_FALSE(m->WaveCountdown()) << "the wave is not counted in again";
  EXPECT_EQ(m->playerDic, wave);
  EXPECT_EQ(m->allocPlayerList.size(), taken) << "no enemy came on the floor";
  int shown = 0;
  for (auto& [index, p] : wave) {
    SCOPED_TRACE(index);
    ASSERT_NE(p->playerInfoUI.get(), nullptr) << "back under a name label";
    EXPECT_EQ(LabelOf(p)->userName, p->GetPlayerInfo().userName);
    // A label may still give way to a nearer one or wait off screen; it is held, and shown
    // wherever nothing nearer covers it.
    shown += p->playerInfoUI->gameObject()->activeSelf();
  }
  EXPECT_GT(shown, 0) << "the resumed wave shows its names";
  ASSERT_NE(me()->playerInfoUI.get(), nullptr);
}

}  // namespace

namespace {

// The first stages' beginner help: a human that goes off the floor by itself is hopped back onto
// it a few times a stage game; a thrown one falls.
struct StageRescueTest : StageModeTest {
  bool FloorUnderMe() {
    const glm::vec3 p = me()->gameObject()->position();
    plat::RaycastHit hit;
    return plat::Physics::Raycast(scene, {p.x, 2, p.z}, {0, -1, 0}, 5, plat::PhysicsWorld::LayerMask(scene, {"Floor"}),
                                  &hit);
  }
  // Every other fighter stands still.
  void CalmAll() {
    for (fighters::Player* p : play()->playerActiveList)
      if (p != me()) p->StopAI();
  }
  // The human steers toward the back edge until it is over the water, then lets go and is given
  // `push` (as an item's: neither defence nor the beginner games touch it).
  void WalkOff(glm::vec3 push = glm::vec3(0)) {
    ASSERT_TRUE(RunUntil(
        [&] {
          CalmAll();
          if (me()->gameObject()->position().y < -0.1f && !FloorUnderMe()) return true;
          me()->Move({0, 0, -1});
          return false;
        },
        15))
        << "the human never got off the floor";
    if (glm::length(push) > 0) {
      ASSERT_TRUE(me()->Push(2, push, true, false, true));
    }
  }
  // Whether the human stands on the floor 3 s later.
  bool BackOnTheFloor() {
    for (int i = 0; i < 180 && !me()->isDie; ++i) {
      CalmAll();
      Frames(1);
    }
    return !me()->isDie && me()->gameObject()->position().y > -0.5f && FloorUnderMe();
  }
  // The defence sparkles playing now.
  int SparklesShown() {
    std::vector<presentation::Effect*> effects;
    scene.FindObjectsOfType(effects);  // the active ones
    return static_cast<int>(std::count_if(effects.begin(), effects.end(), [](const presentation::Effect* e) {
      return e->GetEffectType() == core::EffectType::UpgradeDefence;
    }));
  }
};

// Each stage of the designer's list gives its number of rescue hops and then lets the human fall;
// the first stage past the list gives none.
TEST_F(StageRescueTest, WalkingOffInTheFirstStagesIsRescuedAsOftenAsTheStageGives) {
  StartToLobby();
  const std::vector<int> hops = core::GameConfig::instance()->stageRescueHops;
  ASSERT_FALSE(hops.empty()) << "the shipped game helps its first stages";
  for (int stage = 1; stage <= static_cast<int>(hops.size()) + 1; ++stage) {
    SCOPED_TRACE(testing::Message() << "stage " << stage);
    const int given = stage <= static_cast<int>(hops.size()) ? hops[static_cast<size_t>(stage - 1)] : 0;
    user()->SetStageNo(stage);
    Start(GameMode::stage);
    ASSERT_TRUE(RunUntil([&] { return play()->IsGameStart(); }, 10));
    for (int k = 1; k <= given; ++k) {
      SCOPED_TRACE(testing::Message() << "walk " << k);
      ASSERT_NO_FATAL_FAILURE(WalkOff());
      ASSERT_TRUE(RunUntil([&] { return mode()->rescueHopsLeft == given - k; }, 2)) << "no rescue hop";
      EXPECT_GT(SparklesShown(), 0) << "the rescue shows";
      ASSERT_TRUE(BackOnTheFloor()) << "hopped back";
      EXPECT_FALSE(mode()->gameEnd);
    }
    ASSERT_NO_FATAL_FAILURE(WalkOff());
    EXPECT_FALSE(BackOnTheFloor()) << "no hop left: the human falls";
    EXPECT_TRUE(mode()->gameEnd);
    EXPECT_FALSE(mode()->gameResult.clear);
    play()->EndGame();
    Seconds(0.5f);
  }
}

// A nudge before the edge is no throw: the human is still hopped back. A throw off the floor is a
// knock-out and spends no rescue hop.
TEST_F(StageRescueTest, ANudgedHumanIsRescuedAThrownOneFalls) {
  StartStage(1);
  ASSERT_GT(mode()->rescueHopsLeft, 1);
  const int hops = mode()->rescueHopsLeft;
  ASSERT_NO_FATAL_FAILURE(WalkOff({0, 100, -150}));
  ASSERT_TRUE(BackOnTheFloor());
  EXPECT_EQ(mode()->rescueHopsLeft, hops - 1);
  ASSERT_NO_FATAL_FAILURE(WalkOff({0, 300, -1500}));
  EXPECT_FALSE(BackOnTheFloor());
  EXPECT_TRUE(mode()->gameEnd);
  EXPECT_EQ(mode()->rescueHopsLeft, hops - 1);
}

// Hops left over from a stage game that was left do not follow the human into a normal match.
TEST_F(StageRescueTest, NoRescueOutsideStageMode) {
  StartStage(1);
  ASSERT_TRUE(RunUntil([&] { return play()->IsGameStart(); }, 10));
  ASSERT_GT(mode()->rescueHopsLeft, 0);
  play()->EndGame();
  Seconds(0.5f);
  Start(GameMode::normal);
  ASSERT_TRUE(RunUntil([&] { return play()->IsGameStart(); }, 10));
  ASSERT_NO_FATAL_FAILURE(WalkOff());
  EXPECT_FALSE(BackOnTheFloor());
}

}  // namespace
