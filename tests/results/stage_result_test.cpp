// The stage result screen on the real scene, driven by taps: a cleared stage paying its reward
// (or three times it after a watched video) and going on to the next stage; a failed stage
// offering the paid continue with its countdown, play going on after a watched video, and NEXT
// after a refused one; a stage failed for good.
#include <gtest/gtest.h>

#include "data/TableManager.h"
#include "fighters/CameraController.h"
#include "gear/Item.h"
#include "match/PlayModeStage.h"
#include "result_scene.h"
#include "ui/UIGoldThrow.h"
#include "ui/UI_GameResultStage.h"

namespace {

using core::GameMode;

struct StageResult : results_test::ResultScene {
  match::PlayModeStage* mode() { return ModeOf<match::PlayModeStage>(GameMode::stage); }
  ui::UI_GameResultStage* screen() { return hud()->GameResultStage.get(); }
  void StartStage(int stageNo) {
    StartToLobby();
    user()->SetStageNo(stageNo);
    Start(GameMode::stage);
  }
  // Clearing every wave of stage 1 brings the cleared screen.
  void ClearStage1() {
    StartStage(1);
    const int waves = data::TableManager::instance()->GetStageModeWaveLength(1);
    for (int w = 1; w <= waves; ++w) ASSERT_NO_FATAL_FAILURE(ClearWave(mode(), w));
    ASSERT_TRUE(RunUntil([&] { return On(screen()->StageClear.get()); }, 5)) << "no cleared screen";
    Seconds(0.5f);  // past the tap guard
  }
  void FailStage3() {
    StartStage(3);
    ASSERT_NO_FATAL_FAILURE(WaitForWave(mode(), 1));
    play()->Die(me(), 2);
    me()->gameObject()->SetActive(false);  // as a real fall leaves it
    ASSERT_TRUE(RunUntil([&] { return On(screen()->gameObject()); }, 5)) << "no stage result";
  }
};

// The balance is read with the screen already up; the video adds two rewards to it while three fly
// as coins. With a reward of 50 the triple label says 150 and the balance rises by 100, and it
// must still stand there once the coins and popups have passed.
TEST_F(StageResult, ClearedWithTheTripleWatchedPaysTwiceMoreFliesTheTripleAndPlaysTheNextStage) {
  ASSERT_NO_FATAL_FAILURE(ClearStage1());
  auto* s = screen();
  // Copied before the triple, so that the later expectations rest on the single reward whatever
  // happens to the screen's result.
  const int gold = s->gameResult.getGold, exp = s->gameResult.addExp;
  ASSERT_GT(gold, 0);
  EXPECT_EQ(s->RewardGold->text, std::to_string(gold));
  EXPECT_EQ(s->RewardExp->text, std::to_string(exp));
  EXPECT_EQ(s->RewardGoldTriple->text, std::to_string(3 * gold));
  EXPECT_EQ(s->RewardExpTriple->text, std::to_string(3 * exp));
  EXPECT_FALSE(On(hud()->powerGaugeBase.get())) << "the match elements make way";
  EXPECT_FALSE(On(hud()->waveInfoText->gameObject())) << "the wave banner is gone under the result";

  const int goldBefore = user()->GetGold();
  const int expBefore = user()->GetExp();  // cumulative
  Tap(s->GetTriple.get());
  // Fatal, because without a requested video the answer below would have nothing to act on.
  ASSERT_EQ(fake.adverts.LoadCount(plat::AdPlacement::RewardVideo), 1);
  AnswerVideo(1);
  EXPECT_EQ(user()->GetGold(), goldBefore + 2 * gold);
  EXPECT_EQ(user()->GetExp(), expBefore + 2 * exp);
  EXPECT_TRUE(s->isTriple);
  EXPECT_EQ(ui::UIGoldThrow::instance()->coinsThrown, ui::UIGoldThrow::CoinCount(3 * gold)) << "the tripled gold flies";
  EXPECT_FALSE(On(s->GetNormal.get())) << "one reward step per screen";

  // The stage number alone would not show that play has moved on; the wave countdown does.
  ASSERT_TRUE(RunPassingResultPopups([&] { return mode()->stageNo == 2 && mode()->WaveCountdown(); }, 10))
      << "no next stage";
  EXPECT_FALSE(On(s->gameObject()));
  EXPECT_EQ(user()->GetGold(), goldBefore + 2 * gold) << "the flight pays nothing more";
}

TEST_F(StageResult, ATripleNotWatchedPaysNothingAndMayBeTriedAgainThenTheNormalRewardGoesOnOnce) {
  ASSERT_NO_FATAL_FAILURE(ClearStage1());
  auto* s = screen();
  const int gold = user()->GetGold();
  Tap(s->GetTriple.get());
  AnswerVideo(0);
  EXPECT_EQ(user()->GetGold(), gold);
  EXPECT_FALSE(s->getReward) << "the triple may be tried again";
  fake.reachability.reachable = false;
  Tap(s->GetTriple.get());
  EXPECT_EQ(uim()->lastNotice, "INTERNET CONNECTION REQUIRED.");
  // Still the one load of the refused video: without network the tap ends in the notice and asks
  // for no advert.
  EXPECT_EQ(fake.adverts.LoadCount(plat::AdPlacement::RewardVideo), 1);
  fake.reachability.reachable = true;

  Tap(s->GetNormal.get());
  const int thrown = ui::UIGoldThrow::instance()->coinsThrown;
  EXPECT_EQ(thrown, ui::UIGoldThrow::CoinCount(s->gameResult.getGold));
  // Called directly, so the second press reaches the handler even if the button is already hidden.
  // Had it thrown again, more coins would be in flight than the first tap threw.
  s->OnNext();  // a second tap on the normal reward
  EXPECT_EQ(ui::UIGoldThrow::instance()->coinsInFlight(), thrown) << "the coins fly once";
  EXPECT_EQ(user()->GetGold(), gold);
  ASSERT_TRUE(RunPassingResultPopups([&] { return mode()->stageNo == 2; }, 10));
}

TEST_F(StageResult, AFailedStageOffersTheContinueAndAWatchedVideoPlaysOn) {
  ASSERT_NO_FATAL_FAILURE(FailStage3());
  auto* s = screen();
  EXPECT_TRUE(On(s->StageContinue.get()));
  EXPECT_TRUE(On(hud()->powerGaugeBase.get())) << "play may resume: the match elements stay";
  EXPECT_FALSE(On(s->Button_Next.get())) << "NEXT waits for the countdown";
  auto* anim = s->Button_Continue->GetComponent<plat::Animation>();
  ASSERT_NE(anim, nullptr);
  EXPECT_TRUE(anim->IsPlaying(ui::UI_GameResultStage::kCountdownClip));
  // Long enough for the tap guard, and well inside the countdown, which still holds NEXT back at
  // 4.5 s.
  Seconds(1.0f);
  Tap(s->Button_Continue.get());
  AnswerVideo(1);
  EXPECT_FALSE(On(s->gameObject())) << "the screen goes after a paid continue";
  EXPECT_FALSE(hud()->resultShown);
  EXPECT_TRUE(On(hud()->powerGaugeBase.get()));
  EXPECT_TRUE(On(hud()->killCountBase.get()));
  // FailStage3 switched this object off, so finding it on shows that the continue brought the
  // human back.
  EXPECT_TRUE(me()->gameObject()->activeSelf()) << "the human is back on the floor";
  EXPECT_FALSE(mode()->gameEnd);
}

TEST_F(StageResult, ARefusedContinueShowsNextWhichGoesToTheLobby) {
  ASSERT_NO_FATAL_FAILURE(FailStage3());
  auto* s = screen();
  Seconds(0.5f);
  Tap(s->Button_Continue.get());
  AnswerVideo(0);
  EXPECT_TRUE(On(s->gameObject()));
  EXPECT_TRUE(On(s->Button_Next.get()));
  // The refusal withdraws the offer and brings NEXT at once, about a second in, without waiting
  // for the countdown.
  EXPECT_FALSE(On(s->Button_Continue.get()));
  // Set before the tap, so that an interstitial asked for on the way out has its answer ready.
  fake.adverts.autoInterstitial = 1;
  Tap(s->Button_Next.get());
  EXPECT_TRUE(RunUntil([&] { return uim()->lobbyShown; }, 10)) << "a failed stage leaves for the lobby";
}

TEST_F(StageResult, TheCountdownRunsOutIntoNextAndAStageFailedForGoodShowsNextAfterASecond) {
  ASSERT_NO_FATAL_FAILURE(FailStage3());
  auto* s = screen();
  // The checks at 4.5 s and 5.2 s bracket the moment NEXT appears, with room for the frame steps.
  Seconds(4.5f);
  EXPECT_FALSE(On(s->Button_Next.get()));
  Seconds(0.7f);
  EXPECT_TRUE(On(s->Button_Next.get()));

  // No continue left: a second fall shows the fail panel.
  Tap(s->Button_Continue.get());
  // The offer outlives the countdown: the continue is taken here with NEXT already showing, which
  // a refused video would not allow.
  AnswerVideo(1);
  // The second fall has to come in a running wave, not in the countdown before it.
  ASSERT_TRUE(RunUntil([&] { return mode()->waveStart && !mode()->WaveCountdown(); }, 20));
  Calm(mode()->playerDic);
  play()->Die(me(), 2);
  me()->gameObject()->SetActive(false);
  ASSERT_TRUE(RunUntil([&] { return On(s->StageFail.get()); }, 5));
  EXPECT_FALSE(On(s->StageContinue.get()));
  EXPECT_FALSE(On(hud()->powerGaugeBase.get()));
  // Checked at 0.9 s and 1.1 s, on either side of the one second.
  Seconds(0.9f);
  EXPECT_FALSE(On(s->Button_Next.get()));
  Seconds(0.2f);
  EXPECT_TRUE(On(s->Button_Next.get()));
}

// A human grown by a knock-out falls into the water; the paid continue brings it back as a new
// life: the shield in hand refuses pushes for its whole time, the growth of the last life is gone
// and the camera is back at its normal distance.
TEST_F(StageResult, APaidContinueBringsTheHumanBackShieldedForTheShieldsTime) {
  StartStage(3);
  ASSERT_NO_FATAL_FAILURE(WaitForWave(mode(), 1));
  auto* cam = fighters::CameraController::instance();
  const glm::vec3 normal(cam->distanceX, cam->distanceY, cam->distanceZ);
  me()->SetAttackSuccess();
  ASSERT_GT(me()->attackPowerRatio, 1);
  me()->gameObject()->SetPosition({0, -11, 0});
  ASSERT_TRUE(RunUntil([&] { return On(screen()->gameObject()); }, 5)) << "no stage result";
  Seconds(0.5f);
  Tap(screen()->Button_Continue.get());
  AnswerVideo(1);
  ASSERT_FALSE(mode()->gameEnd);
  ASSERT_TRUE(me()->currentItem) << "the shield is in hand";
  EXPECT_EQ(me()->currentItem->itemType, core::ItemType::shield);
  EXPECT_FALSE(me()->Push(2, {800, 0, 0}, true, false, false)) << "shielded";
  EXPECT_FLOAT_EQ(me()->attackPowerRatio, 1);
  EXPECT_FLOAT_EQ(me()->gameObject()->localScale().x, 1);
  EXPECT_EQ(glm::vec3(cam->distanceX, cam->distanceY, cam->distanceZ), normal);
  Seconds(4.0f);
  EXPECT_FALSE(me()->Push(2, {800, 0, 0}, true, false, false)) << "still shielded";
  Seconds(1.2f);
  EXPECT_FALSE(me()->currentItem) << "the shield's time is up";
  EXPECT_TRUE(me()->Push(2, {800, 0, 0}, true, false, false));
}

TEST_F(StageResult, APressThatBeganBeforeTheScreenCameUpDoesNotTakeTheReward) {
  StartStage(1);
  for (int w = 1; w <= data::TableManager::instance()->GetStageModeWaveLength(1); ++w)
    ASSERT_NO_FATAL_FAILURE(ClearWave(mode(), w));
  ASSERT_TRUE(RunUntil([&] { return On(screen()->StageClear.get()); }, 5));
  Tap(screen()->GetNormal.get());  // in the moment the screen came up
  EXPECT_FALSE(screen()->getReward);
  Seconds(0.5f);
  Tap(screen()->GetNormal.get());
  EXPECT_TRUE(screen()->getReward);
}

}  // namespace
