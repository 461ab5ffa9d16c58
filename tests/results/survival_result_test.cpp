// The ranking result of a last-one-standing game, the coin count rule and the rank suffixes.
#include <gtest/gtest.h>

#include "fighters/PlayerInfo.h"
#include "match/PlayModeDefault.h"
#include "result_scene.h"
#include "ui/UIGoldThrow.h"
#include "ui/UI_GameResultSurvival.h"

namespace {

using core::GameMode;

TEST(CoinCount, FollowsTheAmountRule) {
  // The count does not simply grow with the amount: up to 10 each unit is one coin, 99 gives 28,
  // yet 100 drops to 9. Zero throws nothing and a negative amount comes back unchanged, so a
  // caller must not take the result as a count without checking its sign.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 1},  {5, 5},    {9, 9},   {10, 10}, {15, 11}, {50, 18},
                                       {99, 28}, {100, 9}, {150, 24}, {200, 19}, {1000, 99}, {-5, -5}};
  for (auto [amount, coins] : cases) EXPECT_EQ(ui::UIGoldThrow::CoinCount(amount), coins) << amount;
}

TEST(RankSuffix, TheOwnRankAlwaysHasOneAndARowOnlyUpToThree) {
  // The same rank is written two ways: rank 4 reads "4th" as the player's own but plain "4" in a
  // table row, while 1 to 3 read alike in both.
  struct Case { int rank; const char* own; const char* row; };
  const Case cases[] = {{1, "1st", "1st"},   {2, "2nd", "2nd"},   {3, "3rd", "3rd"},   {4, "4th", "4"},
                        {11, "11th", "11"}, {12, "12th", "12"}, {13, "13th", "13"}, {21, "21th", "21"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ui::RankWithSuffix(c.rank), c.own);
    EXPECT_EQ(ui::RankRowText(c.rank), c.row);
  }
}

struct SurvivalResult : results_test::ResultScene {
  ui::UI_GameResultSurvival* screen() { return hud()->resultSurvival.get(); }
  // All entries share the number 3, so only the name tells one row from another in the checks.
  static fighters::PlayerInfo Who(const std::string& name) { return {3, name}; }
};

TEST_F(SurvivalResult, EightFightersOnTenRowsFillFromTheBottomAndALaterRankArrivesWhileUp) {
  StartToLobby();
  Start(GameMode::normal);
  Frames(2);
  // The result is filled by hand, which fixes the ranks without playing the match out.
  match::GameResultInfoSurvival r;
  r.totalPlayerNum = 8;
  r.myRank = 3;
  // Listed in order of falling, last place first: with 8 players, e8 takes row 8 and the fifth
  // entry, e4, takes row 4. Rows 1 to 3 stay open.
  for (const char* n : {"e8", "e7", "e6", "e5", "e4"}) r.resultList.push_back(Who(n));
  r.addExp = 10;
  hud()->SetGameResultSurvival(r);
  auto* s = screen();
  ASSERT_TRUE(On(s->gameObject()));
  EXPECT_EQ(s->GameResultMyRank->text, "3rd");
  EXPECT_FALSE(On(s->Row(9)->gameObject()));
  EXPECT_FALSE(On(s->Row(10)->gameObject()));
  EXPECT_EQ(s->Row(8)->playerInfo->userName, "e8");
  EXPECT_EQ(s->Row(4)->playerInfo->userName, "e4");
  EXPECT_EQ(s->Row(4)->rankText->text, "4");
  EXPECT_FALSE(On(s->Row(3)->playerInfo->gameObject())) << "the human's own rank comes with the result list";
  EXPECT_FALSE(On(s->Row(1)->goldIcon.get()));
  // A row without a fighter shows no gold; the 220 below appears only once rank 2 is filled.
  EXPECT_EQ(s->Row(2)->goldText->text, "");

  hud()->SetSurvivalModeRank(2, Who("late"));
  EXPECT_TRUE(On(s->Row(2)->playerInfo->gameObject()));
  EXPECT_EQ(s->Row(2)->playerInfo->userName, "late");
  EXPECT_EQ(s->Row(2)->rankText->text, "2nd");
  EXPECT_EQ(s->Row(2)->goldText->text, "220");
  EXPECT_FALSE(On(s->Row(2)->isMyRank.get()));
}

TEST_F(SurvivalResult, APlayedGameShowsTheTableThenNextFliesTheCoinsAndGoesToTheLobby) {
  StartToLobby();
  Start(GameMode::normal);
  ASSERT_TRUE(RunUntil([&] { return hud()->pauseButtonShown; }, 10));
  play()->Die(me(), -1);
  // Die is called directly here, so the fighter is taken off the scene by hand.
  me()->gameObject()->SetActive(false);
  ASSERT_TRUE(RunUntil([&] { return On(screen()->gameObject()); }, 5)) << "no ranking";
  auto* s = screen();
  const int myRank = s->gameResult.myRank;
  // The human falls while others still stand, so first place is impossible.
  ASSERT_GT(myRank, 1);
  EXPECT_TRUE(On(s->Row(myRank)->isMyRank.get()));
  EXPECT_FALSE(On(s->Button_Next.get()));
  Seconds(2.1f);
  ASSERT_TRUE(On(s->Button_Next.get()));
  Tap(s->Button_Next.get());
  // The expected gold is read from the human's own row, so the check holds for whichever rank the
  // match gave.
  EXPECT_EQ(ui::UIGoldThrow::instance()->coinsThrown, ui::UIGoldThrow::CoinCount(s->Row(myRank)->GetGold()));
  EXPECT_FALSE(On(s->Button_Next.get()));
  const std::string change = "+" + std::to_string(s->Row(myRank)->GetGold());
  EXPECT_TRUE(RunUntil([&] { return uim()->Global()->goldAddAmount->text == change; }, 2))
      << "the counter shows the flown gold with its change";
  // Set before the wait, so that an interstitial on the way to the lobby is answered by the fake.
  fake.adverts.autoInterstitial = 1;
  EXPECT_TRUE(RunPassingResultPopups([&] { return uim()->lobbyShown; }, 10)) << "the ranking leaves for the lobby";
}

}  // namespace
