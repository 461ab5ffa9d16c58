// Fighters on the real physics: the endless hop, the glide, the fall-off death, the rescue hop,
// the floor probe, and bodies that land on each other.
#include <gtest/gtest.h>

#include <cmath>

#include "fighter_scene.h"
#include "fighters/CharacterAbilityTable.h"
#include "fighters/CommonFunc.h"
#include "fighters/Player.h"
#include "gear/Item.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "support/test_component.h"

namespace fighter_test {
namespace {

using fighters::Player;

TEST_F(FighterScene, AReadyFighterKeepsHoppingAboutTwoAndAHalfUnitsHigh) {
  Floor();
  Player* p = Fighter(2, 1, {0, 1, 0});
  int hops = 0;
  bool wasSkip = false;
  float peak = 0;
  std::vector<float> peaks;
  for (int i = 0; i < 300; ++i) {  // 5 s
    Frames(1);
    const float y = p->gameObject()->position().y;
    if (p->collisionSkip && !wasSkip) {
      ++hops;
      if (hops > 1) peaks.push_back(peak);  // the first landing comes from the drop
      peak = 0;
    }
    wasSkip = p->collisionSkip;
    peak = std::max(peak, y);
  }
  EXPECT_GE(hops, 3) << "it is thrown up again every time it lands";
  ASSERT_FALSE(peaks.empty());
  for (float h : peaks) {
    SCOPED_TRACE(h);
    EXPECT_GT(h, 2.0f);
    EXPECT_LT(h, 3.0f);
  }
  EXPECT_NEAR(p->gameObject()->position().x, 0, 1e-3) << "hopping alone does not drift";
}

// One steering impulse starts at `defaultMoveSpeed` and slows evenly to 0 over `defaultMoveTime`:
// it covers speed × time ÷ 2, three eighths of that by half time, and nothing after. A held
// drag (a steer every frame) keeps the full speed. Checked on the shipped values and on others,
// so that a fault in the motion and not only a changed number shows.
struct GlideCase {
  const char* name;
  float speed;  // 0: the shipped value
  float time;
};

TEST_F(FighterScene, OneSteeringImpulseSlowsEvenlyToAStopAndAHeldDragKeepsFullSpeed) {
  Floor();
  auto* ability = fighters::CharacterAbilityTable::instance();
  const float shippedSpeed = ability->defaultMoveSpeed, shippedTime = ability->defaultMoveTime;
  ASSERT_GT(shippedSpeed, 0);
  ASSERT_GT(shippedTime, 0);
  for (const GlideCase& c : {GlideCase{"shipped", 0, 0}, GlideCase{"fast and long", 5, 1}, GlideCase{"brisk", 3, 0.4f}}) {
    SCOPED_TRACE(c.name);
    const float speed = c.speed > 0 ? c.speed : shippedSpeed, time = c.time > 0 ? c.time : shippedTime;
    ability->defaultMoveSpeed = speed;
    ability->defaultMoveTime = time;
    const float frameStep = speed * kFrame;  // one frame's travel at full speed: the stepping's error
    Player* p = Fighter(2, 1, {0, 0.5f, 0});
    Seconds(0.5f);
    const float x0 = p->gameObject()->position().x;
    p->Move({3, 0, 0});  // any length: the direction counts
    EXPECT_EQ(p->moveDir, glm::vec3(1, 0, 0));
    Seconds(time / 2);
    EXPECT_NEAR(p->gameObject()->position().x - x0, speed * time * 3 / 8, frameStep) << "slowing evenly";
    Seconds(time / 2);
    const float x1 = p->gameObject()->position().x;
    EXPECT_NEAR(x1 - x0, speed * time / 2, frameStep);
    Seconds(0.5f);
    EXPECT_NEAR(p->gameObject()->position().x, x1, 0.01f) << "the glide has ended";
    // Facing the steering direction: yaw +90 turns +z onto +x.
    EXPECT_NEAR(p->gameObject()->forward().x, 1, 1e-4);

    // Held for a second, then let go: full speed all along, then one glide.
    const float z0 = p->gameObject()->position().z;
    for (int i = 0; i < 60; ++i) {
      p->Move({0, 0, 1});
      Frames(1);
    }
    // Each frame's steer sets the impulse anew and the frame takes one step off it.
    const float held = speed * (1 - kFrame / time);
    EXPECT_NEAR(p->gameObject()->position().z - z0, held, frameStep) << "a held drag keeps full speed";
    Seconds(time + 0.2f);
    EXPECT_NEAR(p->gameObject()->position().z - z0, held + speed * time / 2, 2 * frameStep);

    const float x2 = p->gameObject()->position().x;
    p->Move(glm::vec3(0));
    EXPECT_EQ(p->moveDir, glm::vec3(0)) << "a zero steer stores a zero direction, never NaN";
    Seconds(0.5f);
    EXPECT_NEAR(p->gameObject()->position().x, x2, 0.01f);
    p->gameObject()->SetActive(false);
  }
}

TEST_F(FighterScene, RescueHopOncePerDipBelowHalfAUnit) {
  // A floor part whose surface is at -0.1, and a fighter that is not in play (its body is
  // kinematic, so the test places it by hand): the rescue hop still runs.
  plat::GameObject* floor = Floor({0, -0.1f, 0});
  Player* p = Fighter(2, 1, {0, -0.6f, 0});
  p->ResetPlayer();
  p->gameObject()->SetPosition({0, -0.6f, 0});
  Frames(1);
  EXPECT_TRUE(p->collisionSkip) << "first dip: one hop";
  EXPECT_TRUE(p->floorCheck);
  Seconds(0.3f);
  EXPECT_FALSE(p->collisionSkip) << "no second hop in the same dip";
  p->gameObject()->SetPosition({0, 1.2f, 0});
  Frames(1);
  EXPECT_FALSE(p->floorCheck) << "cleared once above 1";
  p->gameObject()->SetPosition({0, -0.6f, 0});
  Frames(1);
  EXPECT_TRUE(p->collisionSkip) << "a new dip, a new hop";

  // Over a floor part that sank below -0.2 there is nothing to hop back onto.
  floor->SetPosition({0, -0.3f, 0});
  p->gameObject()->SetPosition({0, 1.2f, 0});
  Seconds(0.3f);
  p->gameObject()->SetPosition({0, -0.6f, 0});
  Frames(1);
  EXPECT_FALSE(p->collisionSkip);
}

TEST_F(FighterScene, CheckFloorTurnsAwayFromTheEdgeAndFromThrownObjects) {
  // Floor only to the fighter's left (-x), at about -120 degrees of its forward (+z) heading.
  plat::GameObject* floor = scene.Instantiate("Prefabs/Test/FlatFloor");
  floor->SetPosition({-6.5f, 0, -6.5f});
  Player* p = Fighter(2, 1, {0, 2, 0});
  p->ResetPlayer();  // kinematic: it hangs where it is put
  p->gameObject()->SetPosition({0, 2, 0});
  Frames(1);
  const glm::vec3 turned = p->CheckFloor({0, 0, 2});
  const glm::vec3 expect = fighters::CommonFunc::GetVectorFromDegree(-120);
  EXPECT_NEAR(turned.x, expect.x, 1e-4);
  EXPECT_NEAR(turned.z, expect.z, 1e-4);

  // Nothing below at all: the direction comes back reversed, at its own length.
  floor->SetPosition({100, 0, 100});
  Frames(1);
  const glm::vec3 back = p->CheckFloor({0, 0, 2});
  EXPECT_NEAR(back.z, -2, 1e-4);
  EXPECT_NEAR(back.x, 0, 1e-4);

  // Floor ahead and a thrown object within |dir| + 3: turned 90 degrees to the right (+x).
  floor->SetPosition({0, 0, 0});
  plat::GameObject* thrown = scene.CreateObject("Thrown");
  thrown->layer = scene.LayerIndex("ItemThrow");
  thrown->SetLocalPosition({0, 2, 4});
  thrown->AddComponent<plat::SphereCollider>()->radius = 0.5f;
  Frames(1);
  const glm::vec3 right = p->CheckFloor({0, 0, 2});
  EXPECT_NEAR(right.x, 2, 1e-4);
  EXPECT_NEAR(right.z, 0, 1e-4);
  thrown->SetLocalPosition({0, 2, 9});
  thrown->MarkTransformChanged();
  Frames(1);
  EXPECT_NEAR(p->CheckFloor({0, 0, 2}).z, 2, 1e-4) << "an object further away is ignored";
}

// A wing that halves every fall, as the wing item does with its factor.
class HalfFallWing : public gear::Item {
  BRAWLER_COMPONENT(HalfFallWing)
 public:
  HalfFallWing() { itemType = core::ItemType::wing; }
  float DropSpeedDown() const override { return 0.5f; }
};
TEST_COMPONENT(HalfFallWing)

TEST_F(FighterScene, WithTheWingEachFrameOfAFallKeepsHalfTheDrop) {
  Player* p = Fighter(2, 1, {0, 20, 0});
  plat::GameObject* wing = scene.CreateObject("Wing", p->itemBase.get());
  wing->SetActive(false);
  wing->AddComponent<HalfFallWing>();
  p->itemList[core::ItemType::wing] = wing;
  Seconds(0.5f);  // falling freely
  ASSERT_TRUE(p->SetItem(wing->GetComponent<gear::Item>()));
  Frames(1);
  const float y0 = p->gameObject()->position().y, v0 = -p->body()->velocity().y;
  Frames(12);  // 0.2 s: ten physics steps
  const float y1 = p->gameObject()->position().y, v1 = -p->body()->velocity().y;
  const float physicsDrop = (v0 + v1) / 2 * 0.2f;
  EXPECT_GT(physicsDrop, 0.5f);
  EXPECT_NEAR(y0 - y1, 0.5f * physicsDrop, 0.1f * physicsDrop) << "half of what physics took";
  EXPECT_EQ(p->jumpDir, 1);
}

TEST_F(FighterScene, SteeringJustAfterAPushedFallBeginsRampsUpFromZero) {
  Player* p = Fighter(2, 1, {0, 3, 0});
  Frames(1);
  ASSERT_TRUE(p->Push(3, {0, 50, 0}, false, false, true));
  for (int i = 0; i < 60 && p->jumpDir == 0; ++i) Frames(1);
  ASSERT_EQ(p->jumpDir, 1);
  ASSERT_TRUE(p->pushFlag);
  const float since = static_cast<float>(Now() - p->pushDownTime);
  ASSERT_LT(since, 0.1f);
  p->Move({1, 0, 0});
  Frames(1);
  EXPECT_LT(p->currentMoveSpeed, 1.0f) << "0 to 1 unit/s in place of the steering speed";
  EXPECT_GT(p->currentMoveSpeed, 0.0f);
  Seconds(0.3f);
  p->Move({1, 0, 0});
  Frames(1);
  EXPECT_GT(p->currentMoveSpeed, 0.9f * fighters::CharacterAbilityTable::instance()->defaultMoveSpeed)
      << "after the window the full speed is back";
  const glm::vec3 v = p->body()->velocity();
  EXPECT_EQ(v.x, 0) << "a falling fighter drifts only by steering";
}

// Staying on the floor throws a fighter up again once the hop guard is over (a fighter that slid
// onto a floor, or landed while the guard was set, never stops hopping); during the guard, on
// anything but the floor, or for a fighter that is out, the staying contact does nothing.
TEST_F(FighterScene, AStayingFloorContactReHopsOnlyAfterTheGuard) {
  plat::GameObject* floor = Floor();
  plat::GameObject* crate = scene.CreateObject("Crate");
  struct Case {
    const char* what;
    bool guard;
    bool onFloor;
    bool dead;
    bool hops;
  } cases[] = {
      {"guard over, on the floor", false, true, false, true},
      {"guard still set", true, true, false, false},
      {"on something else", false, false, false, false},
      {"out of the match", false, true, true, false},
  };
  int index = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Player* p = Fighter(index++, 1, {0, 0.5f, 0});
    p->collisionSkip = c.guard;
    p->collisionTime = c.guard ? 0.05f : 0;
    p->isDie = c.dead;
    plat::Collision stay;
    stay.gameObject = c.onFloor ? floor : crate;
    p->OnCollisionStay(stay);
    EXPECT_EQ(p->collisionSkip, c.hops || c.guard);
    EXPECT_FLOAT_EQ(p->collisionTime, c.hops ? 0.1f : (c.guard ? 0.05f : 0));
    p->gameObject()->SetActive(false);
  }
}

TEST(FighterLevels, ALevelOutsideAnArrayReadsTheNeutralOne) {
  const std::vector<float> values = {3, 5, 7};
  struct Case {
    int lv;
    float expected;
  } cases[] = {{1, 3}, {3, 7}, {0, 1}, {-3, 1}, {4, 1}};
  for (auto c : cases) EXPECT_EQ(fighters::CharacterAbilityTable::Lookup(values, c.lv), c.expected) << c.lv;
  EXPECT_EQ(fighters::CharacterAbilityTable::Lookup({}, 1), 1);
}

TEST_F(FighterScene, TwoFightersStackedOnTheSameSpotStayFinite) {
  Floor();
  Player* a = Fighter(2, 1, {0, 0.5f, 0});
  Player* b = Fighter(3, 2, {0, 1.6f, 0});
  for (int i = 0; i < 240; ++i) {
    Frames(1);
    for (Player* p : {a, b}) {
      const glm::vec3 pos = p->gameObject()->position();
      const glm::vec3 v = p->body()->velocity();
      ASSERT_TRUE(std::isfinite(pos.x) && std::isfinite(pos.y) && std::isfinite(pos.z)) << "frame " << i;
      ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << "frame " << i;
    }
  }
  // A push straight down the middle has no horizontal direction: it lifts, nothing more.
  a->gameObject()->SetPosition({0, 3, 0});
  b->gameObject()->SetPosition({0, 3, 0});
  a->attackTime = 0.3f;
  a->OnCollisionAttack(b);
  EXPECT_TRUE(std::isfinite(b->lastPushForce.x));
  EXPECT_EQ(b->lastPushForce.x, 0);
  EXPECT_GT(b->lastPushForce.y, 0);
}

}  // namespace
}  // namespace fighter_test
