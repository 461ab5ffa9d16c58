// The match controller on the real game scene: the computer-fighter pool, steering relative to
// the camera, the knock-off distance display, leaving and continuing.
#include <gtest/gtest.h>

#include "fighters/Player.h"
#include "flow/GameManager.h"
#include "match/GamePlayManager.h"
#include "support/game_fixture.h"
#include "ui/UIManager.h"

namespace {

using core::GameMode;
using testing_support::GameFixture;

// Drives the match controller in the full game scene and checks what it changes in the fighters,
// the UI and the saved flags. Tests go to the lobby first and, apart from the pool test, then
// start a match through the game manager. Input, pushes and adverts are fed in by hand, and frames
// or seconds are stepped only where an effect needs game time. GameEnd decides a match but stays
// in it, while EndGame leaves for the lobby.
struct MatchTest : GameFixture {
  match::GamePlayManager* play() { return match::GamePlayManager::instance(); }
};

TEST_F(MatchTest, PoolHoldsThirtyInactiveFightersAndHandsOutFromTheFront) {
  StartToLobby();
  auto* p = play();
  EXPECT_TRUE(p->enemyPoolList.empty()) << "the lobby builds no fighters: the first match start does";
  p->FillEnemyPool();
  // The second call must add nothing, otherwise the pool would hold 60.
  p->FillEnemyPool();
  ASSERT_EQ(p->enemyPoolList.size(), 30u) << "built once";
  for (auto* e : p->enemyPoolList) {
    EXPECT_FALSE(e->activeSelf());
    EXPECT_EQ(e->parent(), p->enemyBase.get());
    EXPECT_NE(e->GetComponent<fighters::Player>(), nullptr);
  }
  plat::GameObject* first = p->AllocEnemy();
  EXPECT_EQ(p->enemyPoolList.size(), 29u);
  // The released fighter goes to the back, behind the 29 still waiting, so it comes out again only
  // on the 30th request.
  p->ReleaseEnemy(first);
  for (int i = 0; i < 29; ++i) EXPECT_NE(p->AllocEnemy(), first);
  EXPECT_EQ(p->AllocEnemy(), first) << "a released fighter is handed out last";
  // All 30 are out by now, so this one has to be newly made, and it comes inactive like the pooled
  // ones.
  auto* extra = p->AllocEnemy();  // the pool never runs dry
  ASSERT_NE(extra, nullptr);
  EXPECT_FALSE(extra->activeSelf());
}

TEST_F(MatchTest, StickSteersRelativeToTheCameraHeading) {
  StartToLobby();
  flow::GameManager::instance()->StartGame(GameMode::normal);
  auto* me = play()->GetPlayerMy();
  auto* camObj = play()->GetCamera()->gameObject();
  // A quarter turn about the up axis puts the camera's right at a right angle to world x, so
  // steering by world axes would give a dot product of 0 instead of 1. No frame runs before the
  // stick input, so the camera cannot turn back in between.
  camObj->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  play()->OnControllerAim({1, 0, 0});  // stick pushed right
  const glm::vec3 right = camObj->right();
  EXPECT_NEAR(glm::dot(me->moveDir, right), 1, 1e-4) << "the fighter moves along the camera's right";
  EXPECT_NEAR(me->moveDir.y, 0, 1e-5);
  // Deciding the match also clears the direction set above, so the fighter does not keep gliding
  // on the last input.
  play()->GameEnd();
  const glm::vec3 stopped = me->moveDir;
  play()->OnControllerAim({0, 0, 1});
  EXPECT_EQ(me->moveDir, stopped) << "input is ignored once the match is decided";
  EXPECT_EQ(stopped, glm::vec3(0));
}

TEST_F(MatchTest, ReleasingTheStickAttacks) {
  StartToLobby();
  flow::GameManager::instance()->StartGame(GameMode::normal);
  auto* me = play()->GetPlayerMy();
  Frames(1);
  ASSERT_FALSE(me->IsAttackState());
  flow::GameManager::instance()->SetGamePause(true);
  // The pause is tried first, while no attack is running; after a real attack the state would
  // already be on and the check would prove nothing.
  play()->OnControllerAimFinish({});
  EXPECT_FALSE(me->IsAttackState()) << "a stick let go while paused does not attack";
  flow::GameManager::instance()->SetGamePause(false);
  play()->OnControllerAimFinish({});
  EXPECT_TRUE(me->IsAttackState()) << "the attack clip plays and the hit zone is on";
}

TEST_F(MatchTest, KnockOffDistanceShowsWholeUnitsTimesFiveAndRestartsOnANewPush) {
  StartToLobby();
  flow::GameManager::instance()->StartGame(GameMode::normal);
  auto* uiPlay = ui::UIManager::instance()->Play();
  auto* enemyObj = play()->AllocEnemy();
  // Fighters leave the pool inactive and have to be switched on by the caller.
  enemyObj->SetActive(true);
  auto* enemy = enemyObj->GetComponent<fighters::Player>();
  enemyObj->SetPosition({0, 1, 0});
  play()->ShowAttackResultUI(enemy);
  EXPECT_TRUE(uiPlay->distanceShown);
  EXPECT_EQ(uiPlay->distance, 0);
  for (int i = 1; i <= 10; ++i) {  // the opponent flies 3.7 units, a little every frame
    // Ten steps of 0.37 make 3.7 units sideways while the fighter drops 2. Only the sideways part
    // counts: 3.7 is cut to 3, times 5 is 15. With the drop included it would be about 4.2 units
    // and show 20.
    enemyObj->SetPosition({0.37f * i, 1 - 0.2f * i, 0});
    Frames(1);
  }
  Frames(3);
  EXPECT_EQ(uiPlay->distance, 15) << "3.7 units shows 3 times 5";
  play()->ShowAttackResultUI(enemy);
  EXPECT_EQ(uiPlay->distance, 0) << "a second push restarts the display";
  // Ends the flight by hand, which starts the 2 seconds before the display hides.
  play()->RemoveMyAttackEnemy(enemy);
  Seconds(2.2f);
  EXPECT_FALSE(uiPlay->distanceShown) << "hidden 2 seconds after the flight ends";
}

TEST_F(MatchTest, NextButtonLeavesExceptInStageMode) {
  StartToLobby();
  auto* uim = ui::UIManager::instance();
  flow::GameManager::instance()->StartGame(GameMode::stage);
  play()->GameEnd();
  play()->OnNext();
  EXPECT_FALSE(uim->lobbyShown) << "stage mode goes on to the next stage";
  // The next stage is not ready at once, so the test steps the game until it starts, for 30 s at
  // most.
  EXPECT_TRUE(RunUntil([&] { return play()->IsGameStart(); }, 30)) << "the next stage starts once it is in place";
  play()->EndGame();
  EXPECT_TRUE(uim->lobbyShown);
  for (GameMode m : {GameMode::normal, GameMode::tournament, GameMode::towerDefence, GameMode::teamSurvival}) {
    flow::GameManager::instance()->StartGame(m);
    play()->GameEnd();
    play()->OnNext();
    EXPECT_TRUE(uim->lobbyShown) << core::GameModeName(m);
  }
}

TEST_F(MatchTest, ContinueWithoutNetworkIsRefusedWithoutTheLoadingPopup) {
  StartToLobby();
  flow::GameManager::instance()->StartGame(GameMode::stage);
  play()->GameEnd();
  fake.reachability.reachable = false;
  // -1 stands for no answer yet. The refusal has to arrive inside the call itself, since no frame
  // is stepped before the check.
  int result = -1;
  play()->ContinueGame([&](int r) { result = r; });
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(ui::UIManager::instance()->loadingShown());
  EXPECT_EQ(ui::UIManager::instance()->lastNotice, "INTERNET CONNECTION REQUIRED.");
  EXPECT_EQ(fake.adverts.LoadCount(plat::AdPlacement::RewardVideo), 0);
  EXPECT_FALSE(play()->IsGameStart());
}

TEST_F(MatchTest, PaidContinueResumesOnlyWhenTheVideoWasWatched) {
  StartToLobby();
  flow::GameManager::instance()->StartGame(GameMode::stage);
  // 0 is a video closed early, 1 one watched to its end. The refused case goes first, so the
  // reward flag and the running match cannot be left over from a success.
  for (int code : {0, 1}) {
    play()->GameEnd();
    int result = -1;
    play()->ContinueGame([&](int r) { result = r; });
    EXPECT_TRUE(ui::UIManager::instance()->loadingShown());
    // The fake adverts answer only when told to, so the loading popup stays up until the load and
    // the close are delivered here.
    ASSERT_TRUE(fake.adverts.DeliverLoad(plat::AdPlacement::RewardVideo, true));
    ASSERT_TRUE(fake.adverts.DeliverClose(plat::AdPlacement::RewardVideo, code));
    Seconds(0.35f);  // a watched video answers 0.3 s after it closed
    EXPECT_FALSE(ui::UIManager::instance()->loadingShown());
    EXPECT_EQ(result, code);
    EXPECT_EQ(play()->IsGameStart(), code == 1);
    EXPECT_EQ(flow::GameManager::instance()->adsRewardShowFlag, code == 1);
  }
  // Two videos were closed but one was watched, and only that one is logged as finished.
  EXPECT_EQ(fake.appEvents.Count("ShowAdsFinish"), 1);
}

TEST_F(MatchTest, LobbyPlacesTheHumanFighterAtTheOrigin) {
  StartToLobby();
  flow::GameManager::instance()->StartGame(GameMode::normal);
  auto* me = play()->GetPlayerMy();
  EXPECT_EQ(me->playerIndex, 1);
  EXPECT_EQ(me->team, 0);
  EXPECT_NE(me->gameObject()->position(), glm::vec3(0)) << "in a match the human starts on the stage";
  ASSERT_FALSE(play()->playerActiveList.empty());
  // Code that walks this list therefore reaches the opponents before the human.
  EXPECT_EQ(play()->playerActiveList.back(), me) << "the human joins the match after the opponents";
  play()->EndGame();
  EXPECT_EQ(me->gameObject()->position(), glm::vec3(0));
  EXPECT_EQ(me->GetPlayerInfo().userName, "Player") << "an empty nickname shows as Player";
}

}  // namespace

namespace {

// Computer control counts game time: after a long pause the computer fighters do not all steer
// (and strike) in the first step, as they would if the pause's real time had counted.
TEST_F(MatchTest, AfterAPauseTheComputerFightersDoNotAllActInTheFirstStep) {
  StartToLobby();
  flow::GameManager::instance()->StartGame(GameMode::normal);
  Seconds(5);
  auto* hud = ui::UIManager::instance()->Play();
  hud->OnGamePause();
  ASSERT_EQ(scene.time().timeScale, 0);
  // At 60 frames a second this is 10 s of real time, enough for every steering delay to run out if
  // real time counted.
  Frames(600);  // ten seconds of real frames go by; game time stands still
  hud->OnGameContinue();
  std::vector<fighters::Player*> others;
  for (auto* p : play()->playerActiveList)
    if (p != play()->GetPlayerMy() && p->gameObject()->activeInHierarchy()) others.push_back(p);
  // With at least four opponents, the limit of two below really does rule out that all of them
  // steered together.
  ASSERT_GE(others.size(), 4u);
  Frames(1);
  // A fighter that steered in this step has its glide freshly set to (nearly) its full length.
  int steered = 0;
  // The glide time runs down from moveTime, so being within two frames of it (2/60, about 0.033 s)
  // means it was set in about the last step.
  for (auto* p : others)
    if (p->currentMovetime > 0 && p->currentMovetime > p->moveTime - 2.0f / 60) ++steered;
  EXPECT_LE(steered, 2) << "of " << others.size() << " computer fighters";
}

}  // namespace
