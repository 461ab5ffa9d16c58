// The last-one-standing rules driven through deaths: opponents' set-up, ranks, knock-out runs,
// the crown, the reward and the tournament round.
#include <gtest/gtest.h>

#include <set>

#include "arena/StageManager.h"
#include "core/GameConfig.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "fighters/Player.h"
#include "flow/GameManager.h"
#include "match/GamePlayManager.h"
#include "match/PlayModeDefault.h"
#include "support/game_fixture.h"
#include "ui/UIManager.h"

namespace {

using core::GameMode;
using testing_support::GameFixture;

// Starts matches on test stages with a known number of start positions, stops the opponents'
// computer control and then brings about deaths in a chosen order. Rank, knock-out counts and the
// crown are read straight after a death; the result list, the pay and the game count are read once
// the three seconds before the result have been stepped through. Controller, mode, user data and
// UI are shared single instances, so state can carry over from one match to the next within a
// test. Fighter 1 is the human, and opponents are numbered from 2.
struct LastOneStandingTest : GameFixture {
  match::GamePlayManager* play() { return match::GamePlayManager::instance(); }
  // The tournament test finds its fighters through this too, so it relies on the normal mode's
  // object also holding the fighters of a tournament.
  match::PlayModeDefault* mode() {
    return static_cast<match::PlayModeDefault*>(play()->GetPlayMode(GameMode::normal));
  }
  data::UserDataManager* user() { return data::UserDataManager::instance(); }
  // With a single entry in the stage list the number of fighters is fixed: `starts` of 3 gives the
  // human and opponents 2 and 3. The list has to be set before StartGame, and Calm has to follow
  // it, since it walks the opponents that StartGame brought in.
  void Start(int starts, GameMode m = GameMode::normal) {
    StartToLobby();
    arena::StageManager::instance()->normalStageList = {"Prefabs/Test/Stage_Starts" + std::to_string(starts)};
    flow::GameManager::instance()->StartGame(m);
    Calm();
  }
  // The rules are driven by scripted deaths here: opponents stand still instead of fighting.
  void Calm() {
    // This list holds the opponents without the human, so the human's own state is left as it was.
    for (auto* p : mode()->allocPlayerList) p->StopAI();
  }
  // Answers null for an index that is not in the match. Kill hands the result on as it is, so its
  // callers name only fighters that are present. The casts are needed because mode() is not const.
  fighters::Player* Fighter(int index) const {
    auto it = const_cast<LastOneStandingTest*>(this)->mode()->playerDic.find(index);
    return it == const_cast<LastOneStandingTest*>(this)->mode()->playerDic.end() ? nullptr : it->second;
  }
  void Kill(int index, int by) { play()->Die(Fighter(index), by); }
  // A fighter goes into the water, far below the floor: it dies there on its own.
  void Drop(fighters::Player* p) {
    p->gameObject()->SetPosition({0, -11, 0});
    Frames(2);
  }
  // The list runs from the first fighter out to the last one standing, so expected names are
  // written in order of death.
  std::vector<std::string> ResultNames() {
    std::vector<std::string> names;
    for (auto& i : mode()->gameResult.resultList) names.push_back(i.userName);
    return names;
  }
};

TEST_F(LastOneStandingTest, SixStartPositionsGiveFiveOpponentsOnTeamsOfTheirOwn) {
  Start(6);
  auto* m = mode();
  EXPECT_EQ(m->totalPlayerNum, 6);
  ASSERT_EQ(m->allocPlayerList.size(), 5u);
  // Index 1 and team 0 are the human's, so the opponents run from index 2 on team 1 to index 6 on
  // team 5.
  for (int i = 0; i < 5; ++i) {
    auto* p = m->allocPlayerList[i];
    EXPECT_EQ(p->playerIndex, i + 2);
    EXPECT_EQ(p->team, i + 1);
    EXPECT_TRUE(p->gameObject()->activeSelf());
  }
  // Of 30 pooled fighters 5 are out. The human does not come from the pool, which is why 6 are
  // active.
  EXPECT_EQ(play()->enemyPoolList.size(), 25u);
  EXPECT_EQ(play()->playerActiveList.size(), 6u);
  play()->EndGame();
  EXPECT_EQ(play()->enemyPoolList.size(), 30u) << "leaving returns every opponent to the pool";
}

TEST_F(LastOneStandingTest, NoTwoFightersOfAMatchShareANickname) {
  StartToLobby();
  // Six names for five opponents: drawn blindly, a repeat is all but certain.
  data::TableManager::instance()->UserNickNameList = {"Ann", "Bo", "Cy", "Di", "Ed", "Flo"};
  arena::StageManager::instance()->normalStageList = {"Prefabs/Test/Stage_Starts6"};
  // An even draw with repeats would give five different names in 720 of 7776 cases, about 9%, so
  // four games without a repeat would hardly happen by luck.
  for (int game = 0; game < 4; ++game) {
    flow::GameManager::instance()->StartGame(GameMode::normal);
    Calm();
    std::set<std::string> names;
    for (auto& [index, p] : mode()->playerDic) names.insert(p->GetPlayerInfo().userName);
    EXPECT_EQ(names.size(), mode()->playerDic.size()) << "game " << game;
    play()->EndGame();
    Frames(2);
  }
}

TEST_F(LastOneStandingTest, OpponentGradesStayWithinTheDrawnRange) {
  StartToLobby();
  const int maxGrade = data::TableManager::instance()->MaxGradeLv();
  arena::StageManager::instance()->normalStageList = {"Prefabs/Test/Stage_Starts6"};
  // Each case leaves one side of the range open and cuts the other off. Grade 3 reaches up by 5 to
  // 8 but stops at 1 below; the highest grade reaches down by 6 and has nothing above it.
  struct Case {
    int grade, low, high;
  } cases[] = {{3, 1, 8}, {maxGrade, maxGrade - 6, maxGrade}};
  for (auto c : cases) {
    user()->userData.grade = c.grade;
    // 40 games of 5 opponents give 200 draws. The checks below want both ends of the range to turn
    // up, not merely that no grade lies outside it.
    std::set<int> seen;
    for (int game = 0; game < 40; ++game) {
      flow::GameManager::instance()->StartGame(GameMode::normal);
      for (auto* p : mode()->allocPlayerList) seen.insert(p->GetPlayerInfo().grade);
      play()->EndGame();
    }
    EXPECT_EQ(*seen.begin(), c.low) << "grade " << c.grade;
    EXPECT_EQ(*seen.rbegin(), c.high) << "grade " << c.grade;
  }
}

TEST_F(LastOneStandingTest, HumanOutFirstInAGameOfThree) {
  Start(3);
  const std::string second = Fighter(2)->GetPlayerInfo().userName;
  const std::string third = Fighter(3)->GetPlayerInfo().userName;
  // The human's death decides the match although two opponents still stand. Three fighters were
  // alive, so it ranks third.
  Kill(1, 2);
  EXPECT_EQ(mode()->myRank, 3);
  EXPECT_TRUE(mode()->gameEnd);
  EXPECT_FALSE(play()->IsGameStart());
  Seconds(1);
  Kill(2, 3);  // an opponent falls within the next three seconds
  // 1 + 2.5 = 3.5 s, just past the three-second wait, so the death at 1 s must still be in the
  // list.
  Seconds(2.5f);
  ASSERT_TRUE(mode()->showGameResult);
  EXPECT_EQ(ResultNames(), (std::vector<std::string>{"Player", second, third}));
  EXPECT_EQ(mode()->gameResult.myRank, 3);
}

TEST_F(LastOneStandingTest, HumanOutWithOneOpponentLeftCrownsIt) {
  Start(3);
  Kill(3, 1);
  EXPECT_EQ(mode()->myKillCount, 1);
  const std::string survivor = Fighter(2)->GetPlayerInfo().userName;
  auto* survivorPlayer = Fighter(2);
  Kill(1, 2);
  EXPECT_EQ(mode()->myRank, 2);
  EXPECT_EQ(play()->crown->parent(), survivorPlayer->gameObject()) << "the survivor wears the crown";
  Seconds(3.1f);
  const auto names = ResultNames();
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[1], "Player");
  EXPECT_EQ(names[2], survivor);
}

TEST_F(LastOneStandingTest, WinnerIsPaidAndCounted) {
  Start(3);
  const int gold = user()->GetGold(), exp = user()->GetExp(), games = user()->GetGameCount();
  Kill(2, 1);
  Kill(3, 1);
  EXPECT_EQ(mode()->myRank, 1);
  EXPECT_TRUE(ui::UIManager::instance()->Play()->winShown);
  // The win shows at once, but pay and game count are checked only after the three-second wait.
  Seconds(3.1f);
  const auto& reward = core::GameConfig::instance()->GameResultReward[0];
  EXPECT_EQ(user()->GetGold(), gold + reward.gold);
  EXPECT_EQ(user()->GetExp(), exp + reward.exp);
  EXPECT_EQ(user()->GetGameCount(), games + 1);
  EXPECT_EQ(mode()->gameResult.resultList.back().userName, "Player") << "the winner is listed last";
  EXPECT_EQ(fake.appEvents.Last("EndSurvivalMode")->Param("Rank"), "1");
}

TEST_F(LastOneStandingTest, KnockOutRunsLastTenSeconds) {
  Start(6);
  Kill(2, 1);
  Seconds(9);
  Kill(3, 1);
  EXPECT_EQ(mode()->myKillComboCount, 2) << "9 s apart: one run of 2";
  EXPECT_EQ(ui::UIManager::instance()->Play()->killMessageCount, 2);
  Seconds(11);
  Kill(4, 1);
  EXPECT_EQ(mode()->myKillComboCount, 1) << "11 s apart: a new run";
  EXPECT_EQ(mode()->myKillCount, 3);
  // Four of the five opponents are now out, so the human and fighter 6 remain and the match is
  // still undecided.
  Kill(5, 2);
  EXPECT_EQ(mode()->myKillCount, 3) << "only the human's knock-outs count";
}

TEST_F(LastOneStandingTest, TournamentRoundMovesUpOnAWinAndIsLostOtherwise) {
  StartToLobby();
  arena::StageManager::instance()->normalStageList = {"Prefabs/Test/Stage_Starts3"};
  auto* gm = flow::GameManager::instance();
  struct Case {
    bool win;
    int roundAfter;
  } cases[] = {{true, 3}, {false, 0}};
  for (auto c : cases) {
    // The stored round drops to 0 when the match starts, so a win has to bring back 2 + 1 = 3, not
    // 0 + 1. A loss leaves the 0 in place.
    user()->SetCurrentTournamentRound(2);
    gm->StartGame(GameMode::tournament);
    Calm();
    EXPECT_EQ(user()->GetCurrentTournamentRound(), 0) << "a round being played counts as lost until won";
    if (c.win) {
      Kill(2, 1);
      Kill(3, 1);
    } else {
      Kill(1, 2);
    }
    Seconds(3.1f);
    EXPECT_EQ(user()->GetCurrentTournamentRound(), c.roundAfter);
    EXPECT_EQ(gm->IsOpenTournament(), c.win) << "a lost round closes the tournament";
    play()->EndGame();
  }
  user()->SetCurrentTournamentRound(2);
  gm->StartGame(GameMode::tournament);
  play()->EndGame();  // left before the result
  EXPECT_EQ(user()->GetCurrentTournamentRound(), 0);
}

}  // namespace

namespace {

// The match is left in the 3 seconds between the decision and the result: no result comes up in
// the lobby afterwards and the game is not counted twice.
TEST_F(LastOneStandingTest, LeavingBeforeTheResultShowsNoResultInTheLobby) {
  Start(3);
  Kill(2, 1);
  Kill(3, 1);
  ASSERT_TRUE(mode()->gameEnd);
  // Read after the decision, so a difference at the end can only come from something that ran
  // after leaving.
  const int games = user()->GetGameCount();
  play()->EndGame();
  ASSERT_TRUE(ui::UIManager::instance()->lobbyShown);
  Seconds(3.5f);
  EXPECT_FALSE(mode()->showGameResult);
  EXPECT_FALSE(ui::UIManager::instance()->Play()->resultShown);
  EXPECT_EQ(user()->GetGameCount(), games);
}

}  // namespace

namespace {

// A human pushed by fighter 2 in one match steers off alone in the next: nobody knocked it out,
// so no one is named and no fighter grows for it.
TEST_F(LastOneStandingTest, ANewMatchStartsWithNoPusherOnRecord) {
  Start(3);
  fighters::Player* me = play()->GetPlayerMy();
  ASSERT_TRUE(me->Push(2, {0, 50, 0}, false, false, false));
  ASSERT_EQ(me->attackEnemyIndex, 2);
  play()->EndGame();
  flow::GameManager::instance()->StartGame(GameMode::normal);
  Calm();
  // Fighter 2 has to exist again: with nobody under that index, a push left on record would have
  // no one to credit and would go unnoticed.
  ASSERT_NE(Fighter(2), nullptr);
  Drop(me);
  ASSERT_TRUE(mode()->gameEnd);
  EXPECT_FALSE(ui::UIManager::instance()->Play()->killedShown) << "no \"knocked out by\"";
  for (auto* p : mode()->allocPlayerList) EXPECT_EQ(p->attackCount, 0) << p->GetPlayerInfo().userName;
}

// The human wins and then falls into the water before the result shows: it is ranked once, first.
TEST_F(LastOneStandingTest, AWinnerFallingBeforeTheResultIsRankedOnce) {
  Start(3);
  const std::string second = Fighter(2)->GetPlayerInfo().userName;
  const std::string third = Fighter(3)->GetPlayerInfo().userName;
  Kill(2, 1);
  Kill(3, 1);
  ASSERT_EQ(mode()->myRank, 1);
  // This death falls inside the three-second wait, when the human already has rank 1. A second
  // ranking would add a fourth name or change the rank.
  Drop(play()->GetPlayerMy());
  Seconds(3.1f);
  ASSERT_TRUE(mode()->showGameResult);
  EXPECT_EQ(ResultNames(), (std::vector<std::string>{second, third, "Player"}));
  EXPECT_EQ(mode()->gameResult.myRank, 1);
}

}  // namespace
