// The eleven items on the real physics: who each one pushes and when, how long each lasts, and
// the edge cases that decide a match (a missile through a row, a mine under a shield, a
// replaced rocket, a boomerang whose thrower turns away).
#include <gtest/gtest.h>

#include <cmath>

#include "../fighters/fighter_scene.h"
#include "gear/Item.h"
#include "items/FireBall.h"
#include "items/ItemBoomerang.h"
#include "items/ItemMine.h"
#include "items/ItemRocket.h"
#include "items/ItemShield.h"
#include "items/ItemWing.h"
#include "items/Mine.h"
#include "items/Missile.h"
#include "items/Palm.h"
#include "platform/scene/game_object.h"

namespace fighter_test {
namespace {

using core::ItemType;
using fighters::Player;

// Fixture for tests of single item kinds. Fighters mostly float, so that gravity does not blur
// what a push did, and thrown objects and mines are found by searching the scene, since the
// fighter does not hand them out.
class ItemKindsTest : public FighterScene {
 protected:
  // The name is picked by the enum's number, so this array has to keep the order of ItemType. A
  // kind added in the middle of the enum needs its name at the same place here.
  gear::Item* Template(ItemType type) {
    static const char* const names[] = {"Bat",  "Wing",     "Glove",  "Missile", "Shield",   "Mine",
                                        "Palm", "Fireball", "Rocket", "Jump",    "Boomerang"};
    return parts->Find(std::string("Items/") + names[static_cast<int>(type)])->GetComponent<gear::Item>();
  }
  // The fighter's own instance of an item kind.
  template <class T>
  T* Own(Player* p, ItemType type) {
    // A duration or amount changed on this instance before SetItem applies to this fighter's
    // pickup. The map's at() throws if the fighter has no such kind.
    return p->itemList.at(type)->GetComponent<T>();
  }
  // A fighter that floats where it is put (gravity off), still a dynamic body that pushes move.
  Player* Floating(int index, int team, const glm::vec3& feet) {
    Player* p = Fighter(index, team, feet);
    p->body()->SetUseGravity(false);
    // Switching gravity off does not remove a speed the body already has, so that is cleared as
    // well.
    p->body()->SetVelocity(glm::vec3(0));
    return p;
  }
  // Looks at the latest recorded push, so a check belongs before another item can push the same
  // fighter.
  static bool HitBy(const Player* p, ItemType type) { return p->lastPushItem == static_cast<int>(type); }
  template <class T>
  std::vector<T*> Live() {
    // Searches the scene anew on each call. A pointer kept from an earlier call cannot tell
    // whether its object still exists, so tests that wait for an object to go keep a Ref.
    std::vector<T*> out;
    scene.FindObjectsOfType(out);
    return out;
  }
};

TEST_F(ItemKindsTest, HeldBatAndGlovePushWhatTheyTouchAndOnlyTheGloveHitsMates) {
  struct Case {
    ItemType item;
    bool mate;
    bool pushed;
  } cases[] = {{ItemType::bat, false, true},
               {ItemType::bat, true, false},
               {ItemType::glove, false, true},
               {ItemType::glove, true, true}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << static_cast<int>(c.item) << (c.mate ? " on a mate" : " on an enemy"));
    // The pairs stand 20 apart, at x 20, 40, 60 and 80, so that no pair is reached by the items of
    // another.
    x += 20;
    Player* holder = Floating(2, 1, {x, 5, 0});
    ASSERT_TRUE(holder->SetItem(Template(c.item)));
    // No swing: the volume in front of the hand pushes what enters it.
    Player* other = Floating(3, c.mate ? 1 : 2, {x + 0.5f, 5.1f, 1.3f});
    Frames(3);
    EXPECT_EQ(HitBy(other, c.item), c.pushed);
    // The credit is checked just where a push is expected, since a spared mate has no attacker to
    // record. The 2 is the holder's index.
    if (c.pushed) {
      EXPECT_EQ(other->attackEnemyIndex, 2) << "the holder is credited";
    }
    holder->gameObject()->SetActive(false);
    other->gameObject()->SetActive(false);
  }
}

TEST_F(ItemKindsTest, AShieldRefusesPushesForItsTimeThenTheHandEmpties) {
  Player* p = Floating(2, 1, {0, 5, 0});
  Own<items::ItemShield>(p, ItemType::shield)->duration = 3;
  ASSERT_TRUE(p->SetItem(Template(ItemType::shield)));
  // The checks lie close around the 3 s: still shielded at 2.9 s, empty-handed at 3.1 s.
  Seconds(2.9f);
  EXPECT_FALSE(p->Push(3, {800, 0, 0}, true, false, true)) << "shielded";
  Seconds(0.2f);
  EXPECT_FALSE(p->currentItem) << "the shield is gone after 3 s";
  EXPECT_FALSE(p->itemList.at(ItemType::shield)->activeSelf());
  EXPECT_TRUE(p->Push(3, {800, 0, 0}, true, false, true));

  // A shield put away ends its timer with it: taken again later, it lasts its full time anew.
  ASSERT_TRUE(p->SetItem(Template(ItemType::shield)));
  Seconds(2);
  ASSERT_TRUE(p->SetItem(Template(ItemType::bat)));
  Seconds(0.5f);
  // On the first shield's clock this pickup comes at 2.5 s. The check at 3.5 s is past the old end
  // at 3 s, where a leftover timer would have emptied the hand, and the last check at 5.7 s is
  // past the new end at 5.5 s.
  ASSERT_TRUE(p->SetItem(Template(ItemType::shield)));
  Seconds(1.0f);  // past the first shield's 3 s
  EXPECT_TRUE(p->Holds(ItemType::shield));
  Seconds(2.2f);
  EXPECT_FALSE(p->currentItem);
}

TEST_F(ItemKindsTest, AWingSlowsFallsAndASecondPickupRestartsItsTime) {
  // Both fighters start at the same height and fall for the same time, so the wing is the one
  // difference between the two distances. They are 10 apart to keep from touching.
  Player* plain = Fighter(2, 1, {0, 30, 0});
  Player* winged = Fighter(3, 2, {10, 30, 0});
  auto* wing = Own<items::ItemWing>(winged, ItemType::wing);
  wing->duration = 2;
  ASSERT_TRUE(winged->SetItem(Template(ItemType::wing)));
  EXPECT_FLOAT_EQ(wing->GetDropSpeed(winged), wing->dropSpeedDown);
  Seconds(1.5f);
  const float plainFall = 30 - plain->gameObject()->position().y;
  const float wingedFall = 30 - winged->gameObject()->position().y;
  EXPECT_LT(wingedFall, plainFall * 0.7f) << "the wing keeps only part of each fall";
  ASSERT_TRUE(winged->SetItem(Template(ItemType::wing)));
  Seconds(1.8f);
  EXPECT_TRUE(winged->Holds(ItemType::wing)) << "3.3 s after the first pickup, 1.8 s after the second";
  // This makes 2.1 s since the second pickup, just past the wing's 2 s.
  Seconds(0.3f);
  EXPECT_FALSE(winged->currentItem);
}

TEST_F(ItemKindsTest, ThePalmSlidesTenSecondsShovingFightersAndFreesTheThrowerAtOnce) {
  Floor();
  Player* thrower = Floating(2, 1, {0, 0.5f, -4});
  Player* inPath = Fighter(3, 2, {0, 0.2f, 0});
  // Stands level with the first fighter but 4 to the side, to show that the palm shoves what is in
  // its way and does not sweep the whole width.
  Player* aside = Fighter(4, 3, {4, 0.2f, 0});
  ASSERT_TRUE(thrower->SetItem(Template(ItemType::palm)));
  thrower->Attack();
  ASSERT_EQ(Live<items::Palm>().size(), 1u);
  // Held as a Ref because the palm destroys itself during the test. The later checks ask whether
  // the object still exists.
  plat::Ref<plat::GameObject> palm(Live<items::Palm>()[0]->gameObject());
  EXPECT_NEAR(palm->position().y, 2, 1e-4) << "thrown at its height";
  Frames(2);
  EXPECT_FALSE(thrower->attackLock) << "the palm's action lasts 0 s";
  EXPECT_TRUE(thrower->defaultWeapon->activeSelf());
  Seconds(1.5f);
  EXPECT_GT(inPath->gameObject()->position().z, 1.5f) << "shoved along the palm's way";
  EXPECT_NEAR(aside->gameObject()->position().z, 0, 0.5f);
  Seconds(8.2f);
  EXPECT_TRUE(palm) << "still sliding at 9.7 s";
  Seconds(0.5f);
  EXPECT_FALSE(palm) << "gone after 10 s";
}

TEST_F(ItemKindsTest, AMissileFliesOnThroughTwoEnemiesInARow) {
  Player* thrower = Floating(2, 1, {0, 0.7f, 0});
  Player* first = Floating(3, 2, {0, 0.7f, 4});
  // Both this enemy and the mate stand 0.3 off the line, to opposite sides, so the missile need
  // not meet them dead centre.
  Player* second = Floating(4, 3, {0.3f, 0.7f, 8});
  Player* mate = Floating(5, 1, {-0.3f, 0.7f, 12});
  ASSERT_TRUE(thrower->SetItem(Template(ItemType::missile)));
  thrower->Attack();
  ASSERT_EQ(Live<items::Missile>().size(), 1u);
  plat::Ref<plat::GameObject> missile(Live<items::Missile>()[0]->gameObject());
  Seconds(1.5f);
  EXPECT_TRUE(HitBy(first, ItemType::missile));
  EXPECT_TRUE(HitBy(second, ItemType::missile));
  EXPECT_FALSE(HitBy(mate, ItemType::missile)) << "the thrower's team is safe";
  EXPECT_GT(first->body()->velocity().z, 1) << "pushed away from the missile";
  EXPECT_TRUE(missile) << "it flies on";
  // With the 1.5 s before, this makes 10.1 s of flight, just past the missile's 10 s.
  Seconds(8.6f);
  EXPECT_FALSE(missile) << "gone after 10 s";
}

TEST_F(ItemKindsTest, AFireballBouncesAtASteadySpeedForFifteenSecondsAndNeverTurnsNaN) {
  // Five floor pieces, 12 apart along z, give the ball ground to bounce on along its way.
  for (int i = 0; i < 5; ++i) Floor({0, 0, 12.0f * i});
  Player* thrower = Floating(2, 1, {0, 0.5f, -5});
  ASSERT_TRUE(thrower->SetItem(Template(ItemType::fireball)));
  thrower->Attack();
  ASSERT_EQ(Live<items::FireBall>().size(), 1u);
  items::FireBall* ball = Live<items::FireBall>()[0];
  plat::Ref<plat::GameObject> obj(ball->gameObject());
  int bounces = 0;
  bool wasSkipping = false;
  for (int f = 0; f < 180; ++f) {
    Frames(1);
    const glm::vec3 v = ball->rigidBody->velocity();
    // Measures the speed along the floor alone. The y part changes with gravity and bounces, and
    // must not count toward the steady speed.
    ASSERT_NEAR(std::hypot(v.x, v.z), ball->moveSpeed, 1e-3) << "frame " << f;
    // Counts the moment collisionSkip turns on, not the frames it stays on. A skip lasting several
    // frames is therefore one bounce.
    if (ball->collisionSkip && !wasSkipping) ++bounces;
    wasSkipping = ball->collisionSkip;
    ASSERT_LT(obj->position().y, 4) << "bounces stay low";
  }
  EXPECT_GE(bounces, 3) << "it bounces along the floor";

  // A ball stalled to a standstill (or thrown with no way to go) keeps still, not NaN.
  ball->rigidBody->SetVelocity({0, -2, 0});
  // With no sideways velocity and no moveDir there is no heading left to take. Normalising a zero
  // vector divides 0 by 0, and the NaN would pass from the velocity into the position, so both are
  // checked below.
  ball->moveDir = glm::vec3(0);
  Frames(2);
  const glm::vec3 v = ball->rigidBody->velocity();
  const glm::vec3 p = obj->position();
  EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  Seconds(11.8f);
  EXPECT_TRUE(obj) << "alive at 14.9 s";
  Seconds(0.2f);
  EXPECT_FALSE(obj) << "gone after 15 s";
}

TEST_F(ItemKindsTest, AFireballPushesEnemiesButItsBodyPassesThroughFighters) {
  Player* thrower = Floating(2, 1, {0, 0.7f, 0});
  Player* enemy = Floating(3, 2, {0, 0.7f, 3});
  ASSERT_TRUE(thrower->SetItem(Template(ItemType::fireball)));
  thrower->Attack();
  items::FireBall* ball = Live<items::FireBall>()[0];
  // Without gravity the ball keeps the height of the throw and meets the enemy's body straight on,
  // instead of dropping to where it might pass below.
  ball->rigidBody->SetUseGravity(false);
  Seconds(0.6f);
  EXPECT_TRUE(HitBy(enemy, ItemType::fireball));
  EXPECT_GT(ball->gameObject()->position().z, 4) << "the ball was not stopped by the body it hit";
}

TEST_F(ItemKindsTest, ABoomerangKeepsTheThrowsHeadingWhileTheThrowerTurnsAndNeverLocksIt) {
  Player* thrower = Floating(2, 1, {0, 3, 0});
  // Set in front of the thrower's heading at the throw, so this enemy is hit if the boomerang
  // ignores the turn that follows.
  Player* enemy = Floating(3, 2, {0, 3.1f, 6.5f});
  auto* boomerang = Own<items::ItemBoomerang>(thrower, ItemType::boomerang);
  ASSERT_TRUE(thrower->SetItem(Template(ItemType::boomerang)));
  EXPECT_TRUE(thrower->defaultWeapon->activeSelf()) << "the bare hand stays";
  thrower->Attack();
  EXPECT_FALSE(thrower->attackLock);
  EXPECT_TRUE(boomerang->flying());
  // The thrower turns to face +x right after the throw.
  thrower->gameObject()->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  Seconds(0.8f);
  const glm::vec3 at = boomerang->boomerang->position();
  EXPECT_GT(at.z, 5) << "out along the heading of the throw";
  // A path that followed the thrower's new facing would show the opposite: a large x and a small
  // z.
  EXPECT_LT(std::abs(at.x), 1.5f);
  EXPECT_TRUE(HitBy(enemy, ItemType::boomerang));
  thrower->Attack();
  EXPECT_TRUE(thrower->IsAttackState()) << "a normal attack while the boomerang flies";
  // 1.7 s after the throw in all, by which time the flight is over. The second attack did not cut
  // it short or start it again.
  Seconds(0.9f);
  EXPECT_FALSE(thrower->itemList.at(ItemType::boomerang)->activeSelf()) << "put away when its flight ends";
}

TEST_F(ItemKindsTest, ARocketRidesAtItsHeightSlowsWhenLeftAloneAndEndsItsRide) {
  Player* rider = Fighter(2, 1, {0, 0.5f, 0});
  auto* rocket = Own<items::ItemRocket>(rider, ItemType::rocket);
  // Shortened to 1 s, so that the steps below, two single frames plus 0.5 s and 0.6 s, run past
  // the end of the ride.
  rocket->duration = 1;
  ASSERT_TRUE(rider->SetItem(Template(ItemType::rocket)));
  EXPECT_TRUE(rider->attackLock);
  EXPECT_FALSE(rider->defaultWeapon->activeSelf());
  EXPECT_FALSE(rider->CheckAttacked()) << "others' bodies leave a rider alone";
  Frames(1);
  EXPECT_FLOAT_EQ(rider->gameObject()->position().y, rocket->height);
  // Given straight to the body, without Move, so the rocket sees no steering: 5 less 10 % is 4.5
  // after one frame.
  rider->body()->SetVelocity({5, 0, 0});
  Frames(1);
  // No steering: 10 % of the velocity goes each frame (the body's drag takes a little more).
  EXPECT_NEAR(rider->body()->velocity().x, 4.5f, 0.05f);
  EXPECT_FLOAT_EQ(rider->gameObject()->position().y, rocket->height);
  // A single Move call has to hold over the following frames. If the steering were dropped after
  // one frame, the 10 % loss would eat the speed long before the check.
  rider->Move({0, 0, 1});
  Seconds(0.5f);
  EXPECT_GT(rider->body()->velocity().z, rocket->moveSpeed * 0.8f) << "steered toward its speed";
  Seconds(0.6f);
  EXPECT_FALSE(rider->currentItem) << "the ride is over";
  EXPECT_FALSE(rider->attackLock);
  EXPECT_TRUE(rider->defaultWeapon->activeSelf());
}

TEST_F(ItemKindsTest, APickupEndsARideAndTheRocketsFinishLeavesTheNewItem) {
  Player* rider = Floating(2, 1, {0, 3, 0});
  Own<items::ItemRocket>(rider, ItemType::rocket)->duration = 1;
  ASSERT_TRUE(rider->SetItem(Template(ItemType::rocket)));
  Seconds(0.3f);
  // The order inside this call matters: the rocket has to finish before the bat is in hand,
  // because its finish also clears the hand and the attack lock. Run the other way round, it would
  // drop the bat.
  ASSERT_TRUE(rider->SetItem(Template(ItemType::bat)));
  EXPECT_TRUE(rider->Holds(ItemType::bat));
  EXPECT_TRUE(rider->isAttackItem);
  EXPECT_FALSE(rider->attackLock) << "the rocket's finish ran";
  EXPECT_FALSE(rider->itemList.at(ItemType::rocket)->activeSelf());
  // 1.3 s after the rocket was taken, so its 1 s has passed. A timer still running would now empty
  // the hand of the bat.
  Seconds(1.0f);
  EXPECT_TRUE(rider->Holds(ItemType::bat)) << "the rocket's old time ending changes nothing";
}

TEST_F(ItemKindsTest, AMineLoadIsLaidByHopsAndEmptiesTheHandWithItsLast) {
  // A load of three shows the count going down, and a load of one covers the case where the first
  // mine is also the last.
  for (float amount : {3.0f, 1.0f}) {
    SCOPED_TRACE(amount);
    Player* p = Floating(2, 1, {0, 3, 0});
    Own<items::ItemMine>(p, ItemType::mine)->amount = amount;
    ASSERT_TRUE(p->SetItem(Template(ItemType::mine)));
    // Mines from the first round still lie in the scene, so the count is relative: the second
    // round starts at 3 and expects 4.
    const size_t before = Live<items::Mine>().size();
    for (int hop = 1; hop <= static_cast<int>(amount); ++hop) {
      EXPECT_TRUE(p->Holds(ItemType::mine)) << "before hop " << hop;
      p->Jump();
      // The wait lets the next Jump count as a new hop. Without it the guard could swallow the
      // jump, and no mine would be laid.
      Seconds(0.2f);  // past the hop guard
      EXPECT_EQ(Live<items::Mine>().size(), before + hop);
    }
    EXPECT_FALSE(p->currentItem) << "the last mine empties the hand";
    EXPECT_FALSE(p->itemList.at(ItemType::mine)->activeSelf());
    p->gameObject()->SetActive(false);
  }
  // Both rounds hopped at height 3, so a y of 0 shows that the mine is not simply left where the
  // fighter is.
  for (items::Mine* m : Live<items::Mine>()) EXPECT_FLOAT_EQ(m->gameObject()->position().y, 0) << "laid on the floor";
}

TEST_F(ItemKindsTest, AMineSparesItsSideGoesOffOnceAndGoesEvenUnderAShield) {
  Player* owner = Floating(2, 1, {0, 3, 0});
  ASSERT_TRUE(owner->SetItem(Template(ItemType::mine)));
  // Moves the owner 3 above the spot, hops once and returns the new mine as a Ref. It takes the
  // last mine found as the newest, so it relies on the search listing mines in the order they were
  // made. Each call uses up one mine of the owner's load.
  auto lay = [&](const glm::vec3& at) {
    owner->gameObject()->SetPosition(at + glm::vec3(0, 3, 0));
    owner->Jump();
    Seconds(0.2f);
    std::vector<items::Mine*> mines = Live<items::Mine>();
    return plat::Ref<plat::GameObject>(mines.back()->gameObject());
  };
  // The owner's mate steps on the first: nothing happens.
  plat::Ref<plat::GameObject> spared = lay({0, 0, 0});
  Player* mate = Floating(3, 1, {0, 0.1f, 0});
  Frames(3);
  EXPECT_TRUE(spared);
  EXPECT_FALSE(HitBy(mate, ItemType::mine));
  // Taken out of play so that the mate has no part in the later cases.
  mate->gameObject()->SetActive(false);

  // Two enemies on the second in the same physics step: one push.
  plat::Ref<plat::GameObject> shared = lay({10, 0, 0});
  // The two stand 0.2 to either side of the mine, so both touch it in the same step. Which one is
  // pushed is left open, and the velocity check below picks whichever it was.
  Player* a = Floating(4, 2, {10, 0.1f, 0.2f});
  Player* b = Floating(5, 3, {10, 0.1f, -0.2f});
  Frames(2);
  EXPECT_FALSE(shared);
  EXPECT_EQ((HitBy(a, ItemType::mine) ? 1 : 0) + (HitBy(b, ItemType::mine) ? 1 : 0), 1);
  EXPECT_GT((HitBy(a, ItemType::mine) ? a : b)->body()->velocity().y, 1) << "thrown up";

  // A shielded enemy on the third: the push is refused, the mine is gone all the same.
  plat::Ref<plat::GameObject> refused = lay({20, 0, 0});
  // Takes the shield at height 3, clear of the mine, and is set down on it afterwards. Placed on
  // the mine first, it would be pushed before the shield is up.
  Player* shielded = Floating(6, 4, {20, 3, 0});
  ASSERT_TRUE(shielded->SetItem(Template(ItemType::shield)));
  shielded->gameObject()->SetPosition({20, 0.1f, 0});
  Frames(2);
  EXPECT_FALSE(refused);
  EXPECT_FALSE(HitBy(shielded, ItemType::mine));
  EXPECT_TRUE(shielded->Holds(ItemType::shield));

  // An enemy right above the mine's middle (no sideways difference) goes straight up, no NaN.
  ASSERT_TRUE(owner->SetItem(Template(ItemType::mine)));  // the first load is used up
  lay({30, 0, 0});
  Player* above = Floating(7, 5, {30, 0.1f, 0});
  Frames(2);
  // An assertion that stops the test, since the velocity read below says nothing about the mine if
  // no push took place.
  ASSERT_TRUE(HitBy(above, ItemType::mine));
  const glm::vec3 v = above->body()->velocity();
  EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
  EXPECT_NEAR(v.x, 0, 1e-3);
  EXPECT_GT(v.y, 1);
}

TEST_F(ItemKindsTest, TheJumpItemThrowsItsTakerUpAtOnceAndIsGone) {
  Player* p = Floating(2, 1, {0, 3, 0});
  // SetItem returns true although the hand is empty afterwards: the item counts as taken and is
  // used up within this same call.
  ASSERT_TRUE(p->SetItem(Template(ItemType::jump)));
  EXPECT_FALSE(p->currentItem) << "nothing stays in hand";
  EXPECT_FALSE(p->itemList.at(ItemType::jump)->activeSelf());
  // With gravity off, the fighter keeps its upward speed over these frames, so the check sees the
  // throw nearly undiminished.
  Frames(2);
  EXPECT_GT(p->body()->velocity().y, 10) << "thrown high";
  p->Attack();
  EXPECT_TRUE(p->IsAttackState()) << "the bare hand attacks as usual";
}

}  // namespace
}  // namespace fighter_test
