// The tower defence and team survival result on the real scene, driven by taps: the wave reached
// and the reward; the triple through a watched video paying twice more and flying the tripled
// gold on to the lobby; a video not watched bringing both buttons back; NEXT going to the lobby.
#include <gtest/gtest.h>

#include "match/PlayModeTowerDefence.h"
#include "result_scene.h"
#include "ui/UIGoldThrow.h"
#include "ui/UI_GameResultTeamTower.h"

namespace {

using core::GameMode;

struct TeamTowerResult : results_test::ResultScene {
  match::PlayModeTowerDefence* mode() { return ModeOf<match::PlayModeTowerDefence>(GameMode::towerDefence); }
  ui::UI_GameResultTeamTower* screen() { return hud()->GameResultTeamTower.get(); }
  // The human falls in wave 2 of a tower defence game; the result comes up.
  void FallInWaveTwo() {
    StartToLobby();
    Start(GameMode::towerDefence);
    ASSERT_NO_FATAL_FAILURE(ClearWave(mode(), 1));
    ASSERT_NO_FATAL_FAILURE(WaitForWave(mode(), 2));
    play()->Die(me(), 2);
    me()->gameObject()->SetActive(false);  // as a real fall leaves it
    ASSERT_TRUE(RunUntil([&] { return On(screen()->gameObject()); }, 5)) << "no team/tower result";
    Seconds(0.5f);  // past the tap guard
  }
  // The reward flown, whatever popups follow are passed by their own buttons, and the lobby.
  void OnToTheLobby() {
    fake.adverts.autoInterstitial = 1;
    EXPECT_TRUE(RunPassingResultPopups([&] { return uim()->lobbyShown; }, 15)) << "the result leaves for the lobby";
  }
};

TEST_F(TeamTowerResult, TheScreenShowsTheWaveAndRewardInPlaceOfTheMatch) {
  ASSERT_NO_FATAL_FAILURE(FallInWaveTwo());
  auto* s = screen();
  const auto& r = mode()->gameResult;
  EXPECT_EQ(s->currentWave->text, "2");
  EXPECT_EQ(s->RewardGold->text, std::to_string(r.getGold));
  EXPECT_EQ(s->RewardExp->text, std::to_string(r.addExp));
  EXPECT_FALSE(On(s->newBest.get())) << "no best wave is kept: no best of 0 is announced";
  EXPECT_FALSE(On(s->currentBest.get()));
  EXPECT_TRUE(On(s->Button_GetTriple.get()));
  EXPECT_FALSE(On(hud()->powerGaugeBase.get())) << "the match elements make way";
  EXPECT_FALSE(On(hud()->waveInfoText->gameObject())) << "the wave banner is gone under the result";
  EXPECT_FALSE(On(hud()->GameEndBG.get())) << "not the plain panel";
  EXPECT_FALSE(hud()->GoToBack()) << "the back key does not pause under a result";
  Seconds(3.0f);
  EXPECT_FALSE(On(s->Button_Next.get())) << "NEXT waits 4 s";
  Seconds(0.6f);
  EXPECT_TRUE(On(s->Button_Next.get()));
  Tap(s->Button_Next.get());
  EXPECT_EQ(ui::UIGoldThrow::instance()->coinsThrown, ui::UIGoldThrow::CoinCount(r.getGold));
  EXPECT_FALSE(On(s->Button_GetTriple.get())) << "one reward step per screen";
  OnToTheLobby();
  EXPECT_FALSE(On(s->gameObject()));
}

TEST_F(TeamTowerResult, AWatchedTriplePaysTwiceMoreAndFliesTheTripledGoldOnToTheLobby) {
  ASSERT_NO_FATAL_FAILURE(FallInWaveTwo());
  auto* s = screen();
  const int gold = s->gameResult.getGold, exp = s->gameResult.addExp;
  ASSERT_GT(gold, 0);
  const int goldBefore = user()->GetGold(), expBefore = user()->GetExp();
  Tap(s->Button_GetTriple.get());
  ASSERT_EQ(fake.adverts.LoadCount(plat::AdPlacement::RewardVideo), 1);
  EXPECT_FALSE(On(s->Button_GetTriple.get())) << "both buttons make way while the video is up";
  EXPECT_FALSE(On(s->Button_Next.get()));
  AnswerVideo(1);
  EXPECT_EQ(user()->GetGold(), goldBefore + 2 * gold);
  EXPECT_EQ(user()->GetExp(), expBefore + 2 * exp);
  EXPECT_EQ(s->RewardGold->text, std::to_string(3 * gold));
  EXPECT_TRUE(s->isTriple);
  // The watched video goes straight on into the reward step: the coins of the tripled gold fly.
  EXPECT_EQ(ui::UIGoldThrow::instance()->coinsThrown, ui::UIGoldThrow::CoinCount(3 * gold));
  EXPECT_FALSE(On(s->Button_Next.get()));
  OnToTheLobby();
  EXPECT_EQ(user()->GetGold(), goldBefore + 2 * gold) << "the flight pays nothing more";
}

TEST_F(TeamTowerResult, AVideoNotWatchedBringsBothButtonsBackAndMayBeTriedAgain) {
  ASSERT_NO_FATAL_FAILURE(FallInWaveTwo());
  auto* s = screen();
  const int goldBefore = user()->GetGold();
  Tap(s->Button_GetTriple.get());
  AnswerVideo(0);
  EXPECT_EQ(user()->GetGold(), goldBefore);
  EXPECT_TRUE(On(s->Button_GetTriple.get())) << "the player is not left without a button";
  EXPECT_TRUE(On(s->Button_Next.get()));
  EXPECT_FALSE(uim()->loadingShown());

  fake.reachability.reachable = false;
  Tap(s->Button_GetTriple.get());
  EXPECT_EQ(uim()->lastNotice, "INTERNET CONNECTION REQUIRED.");
  EXPECT_EQ(fake.adverts.LoadCount(plat::AdPlacement::RewardVideo), 1);
  EXPECT_TRUE(On(s->Button_Next.get())) << "without network the screen stays as it was";
  fake.reachability.reachable = true;

  Tap(s->Button_GetTriple.get());
  AnswerVideo(1);
  EXPECT_EQ(user()->GetGold(), goldBefore + 2 * s->gameResult.getGold / 3) << "the second try pays";
  OnToTheLobby();
}

}  // namespace
