// Push, the single way a fighter is pushed, as a table of exact cases; and attacks on the real
// physics: a charged attack on a fighter touched just before, and how far attacks throw.
#include <gtest/gtest.h>

#include <cmath>

#include "core/GameConfig.h"
#include "fighter_scene.h"
#include "fighters/CharacterAbilityTable.h"
#include "fighters/Player.h"
#include "gear/Item.h"
#include "platform/scene/game_object.h"
#include "presentation/Effect.h"
#include "presentation/EffectManager.h"

namespace fighter_test {
namespace {

using fighters::CharacterAbilityTable;
using fighters::Player;

struct PushCase {
  const char* name;
  float defence, defenceUp;  // level 1 of the two defence arrays
  int target, pusher;        // player indices (1 is the human)
  int gamesPlayed;
  glm::vec3 force;
  bool attack, isItem;
  glm::vec3 applied;  // the force the body receives
};

class PushTable : public FighterScene, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PushTable, AppliesDefenceBeginnerAdjustmentAndRecordsThePusher) {
  const PushCase& c = GetParam();
  auto* ability = CharacterAbilityTable::instance();
  ability->defenceForce = {c.defence};
  ability->defenceUpForce = {c.defenceUp};
  data::UserDataManager::instance()->userEtcInfo.gameCount = c.gamesPlayed;
  Player* p = Fighter(c.target, 1, {0, 3, 0});
  Frames(1);
  p->body()->SetUseGravity(false);
  p->body()->SetVelocity(glm::vec3(5, 5, 5));
  ASSERT_TRUE(p->Push(c.pusher, c.force, c.attack, false, c.isItem));
  EXPECT_NEAR(p->lastPushForce.x, c.applied.x, 1e-3);
  EXPECT_NEAR(p->lastPushForce.y, c.applied.y, 1e-3);
  EXPECT_NEAR(p->lastPushForce.z, c.applied.z, 1e-3);
  EXPECT_EQ(p->attackEnemyIndex, c.pusher);
  EXPECT_TRUE(p->pushFlag);
  Frames(1);  // one physics step: velocity = force × 0.02 ÷ mass 2, from rest
  const glm::vec3 v = p->body()->velocity();
  EXPECT_NEAR(v.x, c.applied.x * 0.01f, 1e-3);
  EXPECT_NEAR(v.y, c.applied.y * 0.01f, 1e-3);
  EXPECT_NEAR(v.z, c.applied.z * 0.01f, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PushTable,
    ::testing::Values(
        PushCase{"Defence30Eats20", 30, 0, 2, 3, 10, {20, 100, 0}, true, false, {0, 100, 0}},
        PushCase{"Defence30Leaves20Of50SameWay", 30, 0, 2, 3, 10, {30, 0, 40}, true, false, {12, 0, 16}},
        PushCase{"Up500AgainstDefence600LeavesNothing", 0, 600, 2, 3, 10, {0, 500, 0}, true, false, {0, 0, 0}},
        PushCase{"UpDefenceTakesItsShare", 0, 150, 2, 3, 10, {40, 500, 0}, true, false, {40, 350, 0}},
        PushCase{"ItemsAndBumpsIgnoreDefence", 30, 600, 2, 3, 10, {20, 500, 0}, false, true, {20, 500, 0}},
        PushCase{"BeginnerHumanTakesThreeTenths", 30, 100, 1, 2, 1, {130, 600, 0}, true, false, {30, 150, 0}},
        PushCase{"BeginnerHumanHitsTwiceAsHard", 30, 100, 2, 1, 1, {130, 600, 0}, true, false, {200, 1000, 0}},
        PushCase{"BeginnerOtherComputersUntouched", 30, 100, 2, 3, 1, {130, 600, 0}, true, false, {100, 500, 0}},
        PushCase{"BeginnerBumpsUntouched", 30, 100, 1, 2, 1, {130, 600, 0}, false, true, {130, 600, 0}},
        PushCase{"BeginnerNonAttackPushUntouched", 30, 100, 1, 2, 1, {130, 600, 0}, false, false, {100, 500, 0}},
        PushCase{"ThirdGameIsNoLongerBeginner", 30, 100, 1, 2, 3, {130, 600, 0}, true, false, {100, 500, 0}}),
    [](const ::testing::TestParamInfo<PushCase>& i) { return std::string(i.param.name); });

TEST_F(FighterScene, AWeakerRepeatWithinHalfASecondIsRefusedAStrongerOneApplied) {
  Player* p = Fighter(2, 1, {0, 3, 0});
  Frames(1);
  ASSERT_TRUE(p->Push(3, {0, 0, 100}, false, false, true));
  Seconds(0.1f);
  p->currentMovetime = 0.5f;
  EXPECT_FALSE(p->Push(4, {0, 0, 50}, false, false, true));
  EXPECT_EQ(p->lastPushForce, glm::vec3(0, 0, 100));
  EXPECT_EQ(p->attackEnemyIndex, 3) << "the refused pusher gets no credit";
  EXPECT_EQ(p->currentMovetime, 0) << "the glide ends even when the push is refused";
  EXPECT_TRUE(p->Push(4, {0, 0, 100}, false, false, true)) << "as strong is enough";
  EXPECT_TRUE(p->Push(5, {0, 0, 150}, false, false, true));
  EXPECT_EQ(p->lastPushForce, glm::vec3(0, 0, 150));
  EXPECT_EQ(p->attackEnemyIndex, 5);
  Seconds(0.55f);
  EXPECT_TRUE(p->Push(6, {0, 0, 10}, false, false, true)) << "after half a second anything goes";
}

TEST_F(FighterScene, RefusedPushes) {
  Player* p = Fighter(2, 1, {0, 3, 0});
  Frames(1);
  EXPECT_FALSE(p->Push(3, glm::vec3(0), true, false, false)) << "a zero push";
  EXPECT_FALSE(p->pushFlag);

  // The shield in hand refuses everything, whoever pushes and however hard.
  gear::Item* shield = parts->Find("Items/Shield")->GetComponent<gear::Item>();
  ASSERT_TRUE(p->SetItem(shield));
  for (bool isItem : {false, true})
    EXPECT_FALSE(p->Push(3, {0, 900, 900}, !isItem, true, isItem));
  EXPECT_FALSE(p->pushFlag);
  EXPECT_EQ(p->attackEnemyIndex, 0);

  Player* idle = Fighter(4, 1, {5, 3, 0});
  idle->ResetPlayer();
  EXPECT_FALSE(idle->Push(3, {0, 0, 100}, false, false, true)) << "not in play";
}

TEST_F(FighterScene, TheHitEffectHangsOnTheFighterAndGoesBackWhenItLeaves) {
  auto* effects = presentation::EffectManager::instance();
  auto idle = [&](core::EffectType t) { return effects->EffectPool[t].size(); };
  Player* p = Fighter(2, 1, {0, 3, 0});
  Frames(1);
  ASSERT_TRUE(p->Push(3, {0, 100, 100}, true, true, false));
  plat::GameObject* fx = p->attackEffect.get();
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->parent(), p->gameObject());
  EXPECT_EQ(fx->GetComponent<presentation::Effect>()->effectType, core::EffectType::PowerAttacked);
  EXPECT_EQ(idle(core::EffectType::PowerAttacked), 9u);
  // Released to the pool of fighters without dying, then reset for the next match.
  p->gameObject()->SetActive(false);
  p->ResetPlayer();
  EXPECT_EQ(idle(core::EffectType::PowerAttacked), 10u);
  EXPECT_EQ(p->attackEffect.get(), nullptr);

  Player* q = Fighter(4, 1, {3, 3, 0});
  Frames(1);
  ASSERT_TRUE(q->Push(3, {0, 100, 100}, true, false, false));
  EXPECT_EQ(idle(core::EffectType::Attacked), 9u);
  q->Die();
  EXPECT_EQ(idle(core::EffectType::Attacked), 10u) << "back before the fighter goes inactive";
}

TEST_F(FighterScene, HitPointsGoFortyAPushAndTheFighterDiesASecondAfterTheThird) {
  Player* p = Fighter(2, 1, {0, 3, 0});
  p->body()->SetUseGravity(false);
  p->SetHP(100);
  for (int i = 0; i < 3; ++i) {
    Seconds(0.6f);
    ASSERT_TRUE(p->Push(3, {0, 0, 100}, true, false, false));
  }
  EXPECT_FLOAT_EQ(p->currentHP, -20);
  Seconds(0.9f);
  EXPECT_FALSE(p->isDie);
  Seconds(0.2f);
  EXPECT_TRUE(p->isDie);
}

TEST_F(FighterScene, AChargedAttackHitsAFighterTouchedJustBeforeWithTheWholeCharge) {
  Floor();
  Player* a = Fighter(2, 1, {0, 0.5f, 0});
  Player* b = Fighter(3, 2, {0.9f, 0.5f, 0});  // overlapping: they bump at once
  for (int i = 0; i < 30 && a->collisionList.empty(); ++i) Frames(1);
  ASSERT_FALSE(a->collisionList.empty()) << "the bump is remembered";
  EXPECT_EQ(b->attackEnemyIndex, 2) << "a bump pushes and counts as a push";
  Frames(6);  // 0.1 s later
  a->attackGaugeTime = 2.5f;
  const glm::vec3 dir = fighters::SafeNormalize(
      glm::vec3(b->gameObject()->position().x - a->gameObject()->position().x, 0,
                b->gameObject()->position().z - a->gameObject()->position().z));
  a->Attack();
  ASSERT_TRUE(a->IsAttackState());
  auto* ab = CharacterAbilityTable::instance();
  const float h = ab->GetAttackForceMin(1) + ab->GetAttackForce(1) * 2.5f - ab->GetDefenceForce(1);
  const float up = ab->GetAttackUpForceMin(1) + ab->GetAttackUpForce(1) * 2.5f - ab->GetDefenceUpForce(1);
  EXPECT_NEAR(b->lastPushForce.x, dir.x * h, 0.5f);
  EXPECT_NEAR(b->lastPushForce.z, dir.z * h, 0.5f);
  EXPECT_NEAR(b->lastPushForce.y, up, 0.5f);
  EXPECT_FLOAT_EQ(a->attackPower, 1) << "later hits of the same attack use at most 1";

  // A fighter met later in the same attack, inside the hit zone in front of the attacker.
  Player* c = Fighter(4, 3, a->gameObject()->position() + glm::vec3(0, 0, 1.2f));
  c->body()->SetKinematic(true);
  c->gameObject()->SetPosition(a->gameObject()->position() + glm::vec3(0, 0, 1.2f));
  Frames(2);
  EXPECT_EQ(c->attackEnemyIndex, 2);
  const float h1 = ab->GetAttackForceMin(1) + ab->GetAttackForce(1) - ab->GetDefenceForce(1);
  EXPECT_NEAR(glm::length(glm::vec2(c->lastPushForce.x, c->lastPushForce.z)), h1, 1.0f);
}

TEST_F(FighterScene, FightersOfOneTeamNeitherBumpNorHit) {
  Floor();
  Player* a = Fighter(2, 1, {0, 0.5f, 0});
  Player* b = Fighter(3, 1, {0.9f, 0.5f, 0});
  Frames(10);
  EXPECT_EQ(b->attackEnemyIndex, 0);
  EXPECT_TRUE(a->collisionList.empty());
  b->gameObject()->SetPosition(a->gameObject()->position() + glm::vec3(0, 0, 1.2f));
  a->Attack();
  Frames(2);
  EXPECT_EQ(b->attackEnemyIndex, 0);
}

// How far an attack throws a fighter on a wide floor: the horizontal distance to where it
// first comes down to the floor again, pushed while 1.5 units up.
class ThrowTest : public FighterScene {
 protected:
  float Throw(float charge, int attackLv, int defenceLv) {
    plat::GameObject* floor = Floor({0, 0, 0});
    floor->SetLocalScale({10, 1, 10});
    floor->MarkTransformChanged();
    Player* a = Fighter(2, 1, {0, 1.5f, -1.2f}, attackLv, 1);
    Player* v = Fighter(3, 2, {0, 1.5f, 0}, 1, defenceLv);
    for (Player* p : {a, v}) p->body()->SetKinematic(true);
    Frames(1);
    for (Player* p : {a, v}) p->body()->SetKinematic(false);
    a->attackGaugeTime = charge;
    a->attackTime = 0.3f;
    a->attackPower = charge;
    const glm::vec3 start = v->gameObject()->position();
    a->OnCollisionAttack(v);
    a->gameObject()->SetActive(false);
    for (int i = 0; i < 600; ++i) {
      Frames(1);
      if (v->collisionSkip) break;  // it landed and hopped
    }
    const glm::vec3 end = v->gameObject()->position();
    return glm::length(glm::vec2(end.x - start.x, end.z - start.z));
  }
};

TEST_F(ThrowTest, AnUnchargedAttackNudges) {
  const float d = Throw(0, 1, 1);
  EXPECT_GT(d, 0.8f);
  EXPECT_LT(d, 3.5f);
}

// A second of charge throws clearly further than a nudge, about a third of a mid-size floor to the
// first landing; the whole gauge of three seconds, which only a hit on a fighter touched just
// before gets, throws from the middle of the smallest floor (7 units) and beyond.
TEST_F(ThrowTest, ASecondOfChargeThrowsAThirdOfAFloor) {
  const float d = Throw(1, 1, 1);
  EXPECT_GT(d, 3.5f);
  EXPECT_LT(d, 9.0f);
}

TEST_F(ThrowTest, TheWholeGaugeThrowsOffTheSmallestFloor) { EXPECT_GT(Throw(3, 1, 1), 7.0f); }

// The landing is read in the frame of the hop after it: a frame of flight is about 1.6 % of such a
// throw, so each level must take off more than a frame's flight.
TEST_F(ThrowTest, EachDefenceLevelIsFelt) {
  float previous = Throw(1, 5, 1);
  for (int dl = 2; dl <= 6; ++dl) {
    const float d = Throw(1, 5, dl);
    EXPECT_LT(d, previous * 0.98f) << "defence " << dl;
    previous = d;
  }
}

}  // namespace
}  // namespace fighter_test
