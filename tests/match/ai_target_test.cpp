// Computer control's choice of target and steering point, as a table of cases.
#include <gtest/gtest.h>

#include "fighters/Player.h"
#include "match/GamePlayManager.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameFixture;

// The fixture fills the match's own lists by hand from the lobby, so target choice runs on exactly
// the fighters and boxes a test places.
struct AiTargetTest : GameFixture {
  match::GamePlayManager* play() { return match::GamePlayManager::instance(); }
  fighters::Player* Fighter(int team, glm::vec3 pos) {
    // The fighter comes from the enemy pool and is switched on by hand; AddPlayer then enters it
    // in playerActiveList, in the order of the calls.
    plat::GameObject* o = play()->AllocEnemy();
    o->SetActive(true);
    o->SetPosition(pos);
    auto* p = o->GetComponent<fighters::Player>();
    p->team = team;
    play()->AddPlayer(p);
    return p;
  }
  plat::GameObject* Box(glm::vec3 pos) {
    plat::GameObject* b = scene.CreateObject("ItemBox");
    b->SetPosition(pos);
    play()->AddItem(b);
    return b;
  }
  // Fillers are too far off to be chosen, but they raise the number of fighters in the match,
  // which decides how far an enemy is chased.
  void Fill(int count) {  // far-away fillers on their own teams, at height 1
    for (int i = 0; i < count; ++i) Fighter(100 + i, {200.0f + i, 1, 200});
  }
};

TEST_F(AiTargetTest, ChaseNearEnemiesElseDriftToTheCentre) {
  StartToLobby();
  struct Case {
    const char* what;
    float enemyAt;
    int fillers;  // fighters in the match besides self and the enemy
    bool chased;
  } cases[] = {
      {"9 units in a match of 6", 9, 4, true},
      {"11 units in a match of 6", 11, 4, false},
      {"11 units in a match of 3", 11, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fighters of the previous case must go, or they would add to the match size.
    play()->playerActiveList.clear();
    auto* self = Fighter(1, {0, 1, 0});
    auto* enemy = Fighter(2, {c.enemyAt, 1, 0});
    Fill(c.fillers);
    // The enemy is the target in all three cases; only the steering point changes, from the
    // enemy's position to the centre.
    EXPECT_EQ(play()->GetTargetEnemy(self), enemy);
    const glm::vec3 target = play()->GetAITargetPosition(self);
    EXPECT_EQ(target, c.chased ? enemy->gameObject()->position() : glm::vec3(0));
  }
}

TEST_F(AiTargetTest, ItemBoxMustBeStrictlyNearerThanTheNearestEnemy) {
  StartToLobby();
  auto* self = Fighter(1, {0, 1, 0});
  Fighter(2, {5, 1, 0});
  auto* box = Box({0, 0.5f, 4});
  EXPECT_EQ(play()->GetAITargetPosition(self), box->position()) << "a box at 4 beats an enemy at 5";
  play()->playerActiveList.clear();
  play()->ClearItem();
  // Gives the removed box a frame to go before the next one is placed.
  Frames(1);
  self = Fighter(1, {0, 1, 0});
  auto* enemy = Fighter(2, {4, 1, 0});
  // Box and enemy are now both 4 away along the ground.
  Box({0, 0.5f, 4});
  EXPECT_EQ(play()->GetAITargetPosition(self), enemy->gameObject()->position()) << "a tie keeps the enemy";
}

TEST_F(AiTargetTest, TeamMatesAndFightersAtOrBelowTheFloorAreNeverTargets) {
  StartToLobby();
  // Each of the four others breaks one rule, so none is a target and the steering point falls back
  // to the centre.
  auto* self = Fighter(1, {0, 1, 0});
  Fighter(1, {1, 1, 0});    // same team
  Fighter(2, {2, 0, 0});    // height 0
  Fighter(3, {3, -4, 0});   // falling
  Fighter(4, {150, 1, 0});  // beyond the search radius
  EXPECT_EQ(play()->GetTargetEnemy(self), nullptr);
  EXPECT_EQ(play()->GetAITargetPosition(self), glm::vec3(0));
  auto* later = Fighter(5, {6, 1, 0});
  // Entry 0 is self, so entry 1 is the former team mate. Given another team and moved to z = 6, it
  // is as far away as the fighter at x = 6.
  auto* earlier = play()->playerActiveList[1];
  earlier->team = 6;
  earlier->gameObject()->SetPosition({0, 1, 6});  // the same distance as `later`, listed first
  EXPECT_EQ(play()->GetTargetEnemy(self), earlier) << "ties keep the earlier fighter";
  (void)later;
}

}  // namespace
