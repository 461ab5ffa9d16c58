// The physics world as the game uses it: landing on the floor, one-step forces, gliding by
// setting positions, trigger hit zones, floor rays, kinematic switches, activation and
// callbacks that destroy things while contacts are being delivered.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"

namespace plat {
namespace {

// Seconds passed to each Scene::Frame call, so 50 steps are one second. Many expected values are a
// rate times kStep, which holds only while one Frame runs exactly one physics step.
constexpr float kStep = 0.02f;

// Records what the physics world tells its object.
class Recorder : public Component {
  BRAWLER_COMPONENT(Recorder)
 public:
  // Collisions are kept as copies so a test can read them after delivery has ended. The object and
  // collider pointers inside them are still bare, so they may be followed only while those objects
  // live.
  std::vector<Collision> enters, exits;
  int stays = 0;
  std::vector<Collider*> triggerEnters, triggerExits;
  std::function<void(const Collision&)> onEnter;
  int* enterCount = nullptr;  // outlives the recorder when its object is destroyed
  // The record and the counter are written before the hook runs, because a hook may destroy or
  // deactivate objects. Nothing in the recorder is touched after it, and that order has to stay.
  void OnCollisionEnter(const Collision& c) override {
    enters.push_back(c);
    if (enterCount) ++*enterCount;
    if (onEnter) onEnter(c);
  }
  void OnCollisionStay(const Collision&) override { ++stays; }
  void OnCollisionExit(const Collision& c) override { exits.push_back(c); }
  void OnTriggerEnter(Collider* o) override { triggerEnters.push_back(o); }
  void OnTriggerExit(Collider* o) override { triggerExits.push_back(o); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order of declaration, so the scene and its components go
  // while the world they are attached to still exists. Swapping the two lines would turn that
  // round.
  PhysicsWorld world;  // declared first: outlives the scene
  Scene scene;

  // Attaching before any object is made means components join the world as the tests add them. The
  // opposite order, components first, has its own test under PhysicsAttach.
  void SetUp() override { world.Attach(scene); }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(kStep);
  }

  // The slab is 1 thick, so its centre lies half a unit below the wanted surface: top 0 puts it at
  // y -0.5. It reaches 10 units each way in x and z and has no RigidBody, which is why contacts
  // with it report a null rigidbody.
  GameObject* Floor(float top = 0, const char* layer = "Floor") {
    GameObject* f = scene.CreateObject("Floor");
    f->tag = "Floor";
    f->layer = scene.LayerIndex(layer);
    f->SetLocalPosition({0, top - 0.5f, 0});
    f->AddComponent<BoxCollider>()->size = {20, 1, 20};
    return f;
  }

  // A dynamic sphere with gravity left at its default, so tests that need it to hover switch
  // gravity off. With the default radius it rests on a floor of top 0 with its centre at y 0.5,
  // the height many tests expect.
  GameObject* Ball(const std::string& name, glm::vec3 pos, float radius = 0.5f, float mass = 1) {
    GameObject* b = scene.CreateObject(name);
    b->tag = "Player";
    b->layer = scene.LayerIndex("Player");
    b->SetLocalPosition(pos);
    b->AddComponent<RigidBody>()->mass = mass;
    b->AddComponent<SphereCollider>()->radius = radius;
    return b;
  }
};

TEST_F(PhysicsTest, DroppedSphereLandsOnFloorWithOneEnterAndAContactPoint) {
  GameObject* floor = Floor();
  auto* floorRec = floor->AddComponent<Recorder>();
  GameObject* ball = Ball("Ball", {0, 3, 0});
  auto* rec = ball->AddComponent<Recorder>();
  // The ball has 2.5 units to fall before it touches, which takes about 0.71 s or 36 steps. That
  // leaves over 100 of the 150 steps on the floor, well above the 50 stays asked for below.
  Steps(150);

  EXPECT_NEAR(ball->position().y, 0.5f, 0.03f);
  EXPECT_NEAR(ball->position().x, 0, 1e-4f);
  ASSERT_EQ(rec->enters.size(), 1u);
  ASSERT_EQ(floorRec->enters.size(), 1u);
  EXPECT_GT(rec->stays, 50);
  EXPECT_TRUE(rec->exits.empty());

  const Collision& c = rec->enters[0];
  EXPECT_EQ(c.gameObject, floor);
  EXPECT_EQ(c.collider, floor->GetComponent<BoxCollider>());
  EXPECT_EQ(c.rigidbody, nullptr);
  ASSERT_GE(c.contactCount, 1);
  EXPECT_NEAR(c.contacts[0].point.y, 0, 0.1f);
  EXPECT_NEAR(c.contacts[0].normal.y, 1, 1e-3f);  // from the floor towards the ball
  EXPECT_LE(c.contacts[0].separation, 0);
  // Relative velocity is the other side's minus the ball's own. The floor stands still and the
  // ball lands at about -7, so the ball reads about +7.
  EXPECT_GT(c.relativeVelocity.y, 1);  // the floor comes up at the falling ball

  const Collision& f = floorRec->enters[0];
  EXPECT_EQ(f.gameObject, ball);
  EXPECT_EQ(f.rigidbody, ball->GetComponent<RigidBody>());
  // Each side gets the normal pointing towards itself, so the floor sees the same contact with the
  // sign turned.
  EXPECT_NEAR(f.contacts[0].normal.y, -1, 1e-3f);
}

struct ForceCase {
  ForceMode mode;
  float drag;
  float expectedDv;  // for a force of 10 on a mass of 2
};

TEST_F(PhysicsTest, ForceModesChangeVelocityByTheirAmountOnce) {
  // With force 10, mass 2 and a step of 0.02 the rows expect 0.1, 0.1, 0.2, 5 and 10. Force uses
  // both time and mass, Acceleration only time, Impulse only mass, VelocityChange neither.
  const ForceCase cases[] = {
      {ForceMode::Force, 0, 10 * kStep / 2},
      {ForceMode::Force, 3, 10 * kStep / 2},  // damping shrinks velocity, not the force
      {ForceMode::Acceleration, 0, 10 * kStep},
      {ForceMode::Impulse, 0, 10.0f / 2},
      {ForceMode::VelocityChange, 0, 10},
  };
  int i = 0;
  for (const ForceCase& fc : cases) {
    SCOPED_TRACE(i);
    // Balls from earlier rows stay in the scene, so each new one is placed 10 units further along
    // x. The fastest covers under 1 unit in its four steps, so none can touch another.
    GameObject* b = Ball("B" + std::to_string(i), {i * 10.0f, 5, 0}, 0.5f, 2);
    ++i;
    auto* rb = b->GetComponent<RigidBody>();
    rb->SetUseGravity(false);
    rb->SetDrag(fc.drag);
    rb->AddForce({10, 0, 0}, fc.mode);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, fc.expectedDv, 1e-5f);
    EXPECT_NEAR(rb->velocity().y, 0, 1e-6f);
    // The row with drag is left out because its velocity goes on shrinking after the first step.
    // That row matches at all only because the ball starts at rest and the damping has nothing to
    // act on before the force is added.
    if (fc.drag == 0) {
      Steps(3);  // acts once: no further change
      EXPECT_NEAR(rb->velocity().x, fc.expectedDv, 1e-5f);
    }
  }
}

TEST_F(PhysicsTest, ForceAddsToGravityForOneStep) {
  GameObject* b = Ball("B", {0, 50, 0}, 0.5f, 4);
  auto* rb = b->GetComponent<RigidBody>();
  Steps(1);
  const float vy = rb->velocity().y;
  EXPECT_NEAR(vy, -9.81f * kStep, 1e-5f);
  rb->AddForce({0, 700, 0});
  Steps(1);
  // The force adds 700 * 0.02 / 4 = 3.5 and gravity takes 0.1962 in each of the two steps, which
  // ends near 3.11. A force that replaced gravity for its step would end 0.1962 higher.
  EXPECT_NEAR(rb->velocity().y, vy + 700 * kStep / 4 - 9.81f * kStep, 1e-4f);
}

TEST_F(PhysicsTest, SettingThePositionKeepsVelocityAndPendingForce) {
  GameObject* b = Ball("B", {0, 5, 0});
  auto* rb = b->GetComponent<RigidBody>();
  rb->SetUseGravity(false);
  rb->SetVelocity({1, 0, 0});
  Steps(2);
  rb->AddForce({0, 50, 0});
  b->SetPosition({5, 5, 5});  // a glide moves the fighter directly
  Steps(1);
  EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);
  EXPECT_NEAR(rb->velocity().y, 50 * kStep, 1e-5f);
  EXPECT_NEAR(b->position().x, 5 + kStep, 1e-4f);
  EXPECT_NEAR(b->position().z, 5, 1e-5f);
  // Velocity is updated before position, so the new speed of 1 already moves the ball within the
  // same step: 1 * 0.02 puts it at y 5.02. Moving it by the old velocity would leave y at 5.
  EXPECT_NEAR(b->position().y, 5 + 50 * kStep * kStep, 1e-4f);
}

TEST_F(PhysicsTest, ARayAfterATeleportSeesTheNewPlaceBeforeAnyStep) {
  GameObject* floor = Floor();
  Steps(1);
  // The slab now covers x 90 to 110, well away from the ray at x 0. No step runs between the move
  // and the rays, so the ray query itself has to notice the new place.
  floor->SetPosition({100, -0.5f, 0});
  RaycastHit hit;
  EXPECT_FALSE(world.Raycast({0, 2, 0}, {0, -1, 0}, 5, PhysicsWorld::kAllLayers, &hit));
  EXPECT_TRUE(world.Raycast({100, 2, 0}, {0, -1, 0}, 5, PhysicsWorld::kAllLayers, &hit));
  EXPECT_EQ(hit.gameObject, floor);
}

TEST_F(PhysicsTest, RaysBetweenStepsSeeAPartMovedWithItsParentAndALayerChangedInPlace) {
  GameObject* stage = scene.CreateObject("Stage");
  GameObject* part = Floor();
  part->SetParent(stage);
  GameObject* other = Floor(0, "Floor");
  // This slab covers x -60 to -40 and stays clear of the first one at -10 to 10, so a ray at
  // either place can meet only one of them.
  other->SetPosition({-50, -0.5f, 0});
  const uint32_t floorLayer = PhysicsWorld::LayerMask(scene, {"Floor"});
  Steps(1);
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({0, 2, 0}, {0, -1, 0}, 5, floorLayer, &hit));
  EXPECT_TRUE(world.Raycast({0, 2, 0}, {0, -1, 0}, 5, floorLayer)) << "a second ray with nothing moved";

  stage->SetPosition({100, 0, 0});  // only the parent is moved
  EXPECT_FALSE(world.Raycast({0, 2, 0}, {0, -1, 0}, 5, floorLayer));
  ASSERT_TRUE(world.Raycast({100, 2, 0}, {0, -1, 0}, 5, floorLayer, &hit));
  EXPECT_EQ(hit.gameObject, part);

  other->layer = scene.LayerIndex("Broken");  // a direct write, nothing moves
  EXPECT_FALSE(world.Raycast({-50, 2, 0}, {0, -1, 0}, 5, floorLayer));
  EXPECT_TRUE(world.Raycast({-50, 2, 0}, {0, -1, 0}, 5, PhysicsWorld::LayerMask(scene, {"Broken"})));
}

// Rays between steps after rays that found nothing to do: a body moved by game code (twice
// before the next ray), a part moved by an object two levels above it, a part given a new
// parent that then moves alone, a layer changed in place.
TEST_F(PhysicsTest, RaysBetweenStepsSeeEveryKindOfMoveSinceTheLastRay) {
  GameObject* stage = scene.CreateObject("Stage");
  GameObject* row = scene.CreateObject("Row", stage);
  GameObject* part = Floor();
  part->SetParent(row);
  GameObject* ball = Ball("Ball", {50, 0, 0});
  const uint32_t floorLayer = PhysicsWorld::LayerMask(scene, {"Floor"});
  const uint32_t playerLayer = PhysicsWorld::LayerMask(scene, {"Player"});
  // Returns the object under a point, or null when nothing is there. The ray starts 2 above the
  // point and is 5 long, so it covers from y + 2 down to y - 3; the hit is read only when the ray
  // reports one.
  auto sees = [&](glm::vec3 at, uint32_t layers) {
    RaycastHit hit;
    const bool any = world.Raycast(at + glm::vec3(0, 2, 0), {0, -1, 0}, 5, layers, &hit);
    return any ? hit.gameObject : nullptr;
  };
  Steps(1);
  ASSERT_EQ(sees({0, 0, 0}, floorLayer), part);
  ASSERT_EQ(sees({50, 0, 0}, playerLayer), ball);

  // Two moves with no ray between them: only the last place may count. The checks below look at
  // the new place, the starting place and the one in the middle.
  ball->SetPosition({150, 0, 0});
  ball->SetPosition({100, 0, 0});
  EXPECT_EQ(sees({100, 0, 0}, playerLayer), ball);
  EXPECT_EQ(sees({50, 0, 0}, playerLayer), nullptr);
  EXPECT_EQ(sees({150, 0, 0}, playerLayer), nullptr);

  stage->SetPosition({0, 0, 100});
  EXPECT_EQ(sees({0, 0, 0}, floorLayer), nullptr);
  EXPECT_EQ(sees({0, 0, 100}, floorLayer), part);

  GameObject* cart = scene.CreateObject("Cart");
  // Changing the parent keeps the part where it stands in the world, as the next ray shows. Its
  // offset from the cart at the origin is then 100 in z, so moving the cart to x -100 carries the
  // part to (-100, 0, 100) at floor level.
  part->SetParent(cart);
  EXPECT_EQ(sees({0, 0, 100}, floorLayer), part);
  cart->SetPosition({-100, 0, 0});
  EXPECT_EQ(sees({-100, 0, 100}, floorLayer), part);
  EXPECT_EQ(sees({0, 0, 100}, floorLayer), nullptr);

  part->layer = scene.LayerIndex("Broken");  // nothing moves
  EXPECT_EQ(sees({-100, 0, 100}, floorLayer), nullptr);
  EXPECT_EQ(sees({-100, 0, 100}, PhysicsWorld::LayerMask(scene, {"Broken"})), part);
}

// A ray between steps meets each part where its object stands now without bringing the world
// up to date: the same answers as a ray through the broadphase after a whole sync, with what the
// broadphase holds left for the step.
TEST_F(PhysicsTest, RaysBetweenStepsAnswerAsAfterASyncAndLeaveTheBroadphaseAlone) {
  // Builds on Floor for the layer and the collider, then replaces name, place and size. A centre
  // at y -0.5 puts the tile's top at 0, and its width of 2 covers one unit each side of the given
  // x.
  auto tile = [&](const char* name, glm::vec3 at, bool body = false) {
    GameObject* t = Floor();
    t->name = name;
    t->SetLocalPosition(at);
    t->GetComponent<BoxCollider>()->size = {2, 1, 2};
    if (body) t->AddComponent<RigidBody>()->isKinematic = true;
    return t;
  };
  tile("Left", {0, -0.5f, 0});
  tile("Right", {3, -0.5f, 0});  // a gap from x 1 to 2
  GameObject* lift = tile("Lift", {6, -0.5f, 0}, true);
  GameObject* falling = tile("Falling", {9, -0.5f, 0}, true);
  GameObject* turned = tile("Turned", {12, -0.5f, 0});
  // Turned by 45 degrees, the tile's corner reaches 1.414 from its centre, to x 13.41, where a
  // straight tile would end at 13. The ray at x 13.3 therefore hits only if the rotation is taken
  // into account.
  turned->SetLocalRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
  GameObject* ball = scene.CreateObject("Dome");
  ball->layer = scene.LayerIndex("Floor");
  ball->SetLocalPosition({15, 0, 0});
  ball->AddComponent<SphereCollider>()->radius = 1;
  // The trigger lies on the Floor layer and hangs over the tiles from y 0.5 to 1.5. The layer mask
  // alone does not exclude it, so a downward ray through it shows whether triggers are skipped.
  GameObject* zone = Floor();
  zone->SetLocalPosition({0, 1, 0});
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  Ball("Fighter", {3, 1, 0});
  const uint32_t floorLayer = PhysicsWorld::LayerMask(scene, {"Floor"});
  Steps(1);
  // The first step ran with this tile kinematic; now it becomes dynamic and drops. Ten steps give
  // 9.81 * 0.0004 * 55, about 0.22 units, so it passes the -0.6 asked for below.
  falling->GetComponent<RigidBody>()->isKinematic = false;
  Steps(10);
  ASSERT_LT(falling->position().y, -0.6f);
  // Moved by game code since the last step: the broadphase still has the old places.
  lift->SetPosition({6, -2, 0});
  falling->SetPosition(falling->position() + glm::vec3(0, 0, 0.5f));
  btRigidBody* liftBody = nullptr;
  // The rays must be shown to leave Bullet's own data alone, so the lift's body is looked up
  // through the world's internal list. Its broadphase box is then copied by value, to be compared
  // once the rays are done.
  for (auto& b : world.impl().bodies)
    if (b->object == lift) liftBody = b->rb.get();
  ASSERT_NE(liftBody, nullptr);
  const btVector3 liftBox = liftBody->getBroadphaseHandle()->m_aabbMin;

  struct Ray {
    const char* what;
    glm::vec3 from, to;
    bool hits;
  };
  // Left ends at x 1 and Right starts at 2. The first slanting ray crosses y 0 at x 1.38, in the
  // gap, and the second at 2.28, on Right. A ray 0.001 outside an edge still counts as a hit but
  // one 0.05 outside does not, so both ways of casting have to share that small tolerance. The
  // last ray runs below the other tiles and meets the lowered lift at x 5.
  const Ray rays[] = {
      {"on a part, through a trigger", {0, 2, 0}, {0, -3, 0}, true},
      {"over the gap", {1.5f, 2, 0}, {1.5f, -3, 0}, false},
      {"just inside an edge", {0.999f, 2, 0}, {0.999f, -3, 0}, true},
      {"grazing an edge from just outside", {1.001f, 2, 0}, {1.001f, -3, 0}, true},
      {"clear of an edge", {1.05f, 2, 0}, {1.05f, -3, 0}, false},
      {"slanting from a fighter into the gap", {0, 1, 0}, {1.8f, -0.3f, 0}, false},
      {"slanting over the gap onto the next part", {1.2f, 1, 0}, {2.6f, -0.3f, 0}, true},
      {"a part under a fighter", {3, 3, 0}, {3, -3, 0}, true},
      {"where a moved part was", {6, 2, 0}, {6, -1, 0}, false},
      {"where a moved part is", {6, 2, 0}, {6, -5, 0}, true},
      {"a falling part, moved aside", {9, 2, 0.5f}, {9, -8, 0.5f}, true},
      {"above a falling part", {9, 2, 0}, {9, -0.1f, 0}, false},
      {"a turned part's corner", {13.3f, 2, 0}, {13.3f, -3, 0}, true},
      {"from inside a sphere", {15, 0, 0}, {15, -3, 0}, false},
      {"onto a sphere", {15.3f, 3, 0}, {15.3f, -3, 0}, true},
      {"along under the parts into a moved part's side", {-2, -2, 0}, {17, -2, 0}, true},
  };
  // All answers are gathered before the sync below; a sync in between would hide any difference
  // between the two ways of casting.
  std::vector<std::pair<bool, RaycastHit>> now;
  for (const Ray& r : rays) {
    RaycastHit hit;
    // The direction is not of unit length here, so the reach is given separately as the distance
    // from start to end. The query has to normalise the direction for its hit points to match the
    // ones compared below.
    const bool any = world.Raycast(r.from, r.to - r.from, glm::length(r.to - r.from), floorLayer, &hit);
    EXPECT_EQ(any, r.hits) << r.what;
    now.push_back({any, hit});
  }
  EXPECT_EQ(liftBody->getBroadphaseHandle()->m_aabbMin, liftBox) << "the rays moved nothing in the broadphase";

  // From here the broadphase holds the current places, so Bullet's own ray test can serve as the
  // reference. It has to come after the check on the lift's box, which this call is expected to
  // change.
  world.impl().Sync();
  for (size_t i = 0; i < std::size(rays); ++i) {
    const Ray& r = rays[i];
    const btVector3 from = ToBt(r.from), to = ToBt(r.to);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    // The callback has no test of its own for triggers, so the group and mask bits must keep the
    // trigger zone out of the reference ray as well as choose the layer.
    cb.m_collisionFilterGroup = kQueryBit;
    cb.m_collisionFilterMask = static_cast<int>(floorLayer);
    world.impl().world->rayTest(from, to, cb);
    const auto [any, hit] = now[i];
    ASSERT_EQ(any, cb.hasHit()) << r.what;
    if (!any) continue;
    EXPECT_EQ(hit.gameObject, static_cast<const PhysObject*>(cb.m_collisionObject->getUserPointer())->object) << r.what;
    EXPECT_NEAR(glm::distance(hit.point, ToGlm(cb.m_hitPointWorld)), 0, 1e-4f) << r.what;
    // Both normals have unit length, so a dot product of 1 means they point the same way.
    EXPECT_NEAR(glm::dot(hit.normal, ToGlm(cb.m_hitNormalWorld)), 1, 1e-4f) << r.what;
  }
}

// A part that came since the last step is found at once; one that came on another layer leaves
// a floor ray meeting the parts where they stand.
TEST_F(PhysicsTest, ARayFindsAPartThatCameSinceTheLastStep) {
  GameObject* old = Floor();
  const uint32_t floorLayer = PhysicsWorld::LayerMask(scene, {"Floor"});
  Steps(1);
  // The old slab's top is now at y -9.5, while the ray ends at y -3, so only a floor part that
  // came later can be hit.
  old->SetPosition({0, -10, 0});
  Ball("Fighter", {0, 5, 0});
  EXPECT_FALSE(world.Raycast({0, 2, 0}, {0, -1, 0}, 5, floorLayer));
  GameObject* part = Floor();
  // With its centre at y -1 the new slab's top is at -0.5, which is 2.5 below the ray's start at y
  // 2.
  part->SetPosition({0, -1, 0});
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({0, 2, 0}, {0, -1, 0}, 5, floorLayer, &hit));
  EXPECT_EQ(hit.gameObject, part);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
}

TEST_F(PhysicsTest, TriggerReportsEntryAndExitAndLetsTheBodyThrough) {
  GameObject* zone = scene.CreateObject("Zone");
  auto* box = zone->AddComponent<BoxCollider>();
  box->size = {2, 2, 2};
  box->isTrigger = true;
  auto* zoneRec = zone->AddComponent<Recorder>();
  GameObject* ball = Ball("Ball", {0, 3, 0});
  auto* rec = ball->AddComponent<Recorder>();
  // Two seconds of free fall take the ball about 19 units down, far past the zone between y -1 and
  // 1. Entry and exit must both be reported within that time.
  Steps(100);

  EXPECT_LT(ball->position().y, -5);  // fell straight through
  EXPECT_NEAR(ball->position().x, 0, 1e-5f);
  ASSERT_EQ(zoneRec->triggerEnters.size(), 1u);
  EXPECT_EQ(zoneRec->triggerEnters[0], ball->GetComponent<SphereCollider>());
  EXPECT_EQ(zoneRec->triggerExits.size(), 1u);
  ASSERT_EQ(rec->triggerEnters.size(), 1u);
  EXPECT_EQ(rec->triggerEnters[0], box);
  EXPECT_TRUE(rec->enters.empty());
  EXPECT_TRUE(zoneRec->enters.empty());
}

TEST_F(PhysicsTest, HitZoneOnAChildRidesWithTheBodyAndReportsToBothObjects) {
  // A fighter with a trigger hit zone in front of it, gliding into a resting target.
  GameObject* fighter = Ball("Fighter", {0, 0.5f, 0});
  fighter->GetComponent<RigidBody>()->SetUseGravity(false);
  auto* fighterRec = fighter->AddComponent<Recorder>();
  GameObject* zone = scene.CreateObject("HitZone", fighter);
  zone->SetLocalPosition({0, 0, 0.8f});  // overlaps the fighter's own body: never reported
  auto* zc = zone->AddComponent<SphereCollider>();
  zc->isTrigger = true;
  zc->radius = 0.4f;
  auto* zoneRec = zone->AddComponent<Recorder>();
  GameObject* target = Ball("Target", {0, 0.5f, 3});
  target->GetComponent<RigidBody>()->SetUseGravity(false);
  auto* targetRec = target->AddComponent<Recorder>();
  // The zone reaches back to z 0.4, inside the fighter's own radius of 0.5. These steps show that
  // this overlap inside one body gives no event before the glide starts.
  Steps(2);
  EXPECT_TRUE(zoneRec->triggerEnters.empty());
  // The zone's front is at z 1.2 and the target's near side at 2.5, so the gap of 1.3 closes after
  // about 26 moves of 0.05. The limit of 40 ends the loop if no event comes, and by then the check
  // below fails.
  for (int i = 0; i < 40 && zoneRec->triggerEnters.empty(); ++i) {
    fighter->SetPosition(fighter->position() + glm::vec3(0, 0, 0.05f));
    Steps(1);
  }
  ASSERT_EQ(zoneRec->triggerEnters.size(), 1u);
  EXPECT_EQ(zoneRec->triggerEnters[0]->gameObject(), target);
  ASSERT_EQ(fighterRec->triggerEnters.size(), 1u);  // the body's object hears it too
  ASSERT_EQ(targetRec->triggerEnters.size(), 1u);
  EXPECT_EQ(targetRec->triggerEnters[0], zc);
  EXPECT_TRUE(targetRec->enters.empty());  // the zone has not touched the body yet
  EXPECT_NEAR(target->GetComponent<RigidBody>()->velocity().z, 0, 1e-6f);  // no push from a trigger
}

TEST_F(PhysicsTest, RayAgainstTheFloorLayerIgnoresPlayersAndTriggers) {
  GameObject* floor = Floor();
  GameObject* player = Ball("Player", {0, 1, 0});
  // Kinematic, so that gravity does not move it from y 1 during the step. From above, the ray
  // meets the sensor at y 1.7, the player at 1.5 and the floor at 0, and each check below depends
  // on which of them are skipped.
  player->GetComponent<RigidBody>()->SetKinematic(true);
  GameObject* sensor = scene.CreateObject("Sensor");
  sensor->layer = scene.LayerIndex("Floor");
  sensor->SetLocalPosition({0, 1.6f, 0});
  auto* sc = sensor->AddComponent<BoxCollider>();
  sc->isTrigger = true;
  sc->size = {1, 0.2f, 1};
  Steps(1);

  const uint32_t floorMask = PhysicsWorld::LayerMask(scene, {"Floor"});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(scene, {0, 2, 0}, {0, -1, 0}, 5, floorMask, &hit));
  EXPECT_EQ(hit.gameObject, floor);
  EXPECT_EQ(hit.collider, floor->GetComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.distance, 2, 1e-3f);
  EXPECT_NEAR(hit.point.y, 0, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-4f);

  EXPECT_FALSE(world.Raycast({0, 2, 0}, {0, -1, 0}, 1.9f, floorMask, &hit));  // too short
  ASSERT_TRUE(world.Raycast({0, 2, 0}, {0, -1, 0}, 5, PhysicsWorld::kAllLayers, &hit));
  EXPECT_EQ(hit.gameObject, player);  // the nearest non-trigger on any layer
  EXPECT_EQ(hit.rigidbody, player->GetComponent<RigidBody>());
  // A zero vector cannot be normalised, so the query must answer no hit instead of casting with a
  // broken direction.
  EXPECT_FALSE(world.Raycast({0, 2, 0}, {0, 0, 0}, 5, floorMask, &hit));  // no direction
}

TEST_F(PhysicsTest, KinematicSwitchKeepsTheBodyAndGravityRight) {
  GameObject* ball = Ball("Ball", {0, 20, 0});
  auto* rb = ball->GetComponent<RigidBody>();
  // These steps give the ball some downward speed, which makes the later check for zero velocity
  // after leaving kinematic mode mean something.
  Steps(5);
  const int objects = world.objectCount();
  rb->SetKinematic(true);
  // The count must stay the same through the switch: a body taken out and put back may not be lost
  // or entered twice.
  EXPECT_EQ(world.objectCount(), objects);
  const float y = ball->position().y;
  Steps(10);
  EXPECT_EQ(ball->position().y, y);  // held in place
  ball->SetPosition({0, 30, 0});     // moved by game code only
  Steps(1);
  EXPECT_EQ(ball->position().y, 30);
  EXPECT_EQ(rb->velocity(), glm::vec3(0));  // a moved kinematic body still reads as still

  rb->SetKinematic(false);
  EXPECT_EQ(world.objectCount(), objects);
  EXPECT_EQ(rb->velocity().y, 0);
  Steps(10);
  EXPECT_NEAR(rb->velocity().y, -9.81f * kStep * 10, 1e-3f);  // gravity acts again

  rb->SetUseGravity(false);
  const float v = rb->velocity().y;
  Steps(10);
  EXPECT_NEAR(rb->velocity().y, v, 1e-5f);
  world.SetGravity({0, -20, 0});  // world gravity does not override a body's switch
  Steps(2);
  EXPECT_NEAR(rb->velocity().y, v, 1e-5f);
  rb->useGravity = true;  // a field set directly is applied before the next step
  Steps(1);
  // The last step must use both changes at once, the switch turned on again and the new world
  // gravity: 20 * 0.02 = 0.4 more downward speed.
  EXPECT_NEAR(rb->velocity().y, v - 20 * kStep, 1e-4f);
}

TEST_F(PhysicsTest, ReadyFighterThatWasKinematicOnTheFloorGetsAnEnter) {
  Floor();
  // The ball already touches the floor at this height. When it turns dynamic the contact is old in
  // place but new as an event, so an enter has to be sent although nothing fell.
  GameObject* ball = Ball("Ball", {0, 0.5f, 0});
  auto* rb = ball->GetComponent<RigidBody>();
  rb->SetKinematic(true);
  auto* rec = ball->AddComponent<Recorder>();
  Steps(5);
  EXPECT_TRUE(rec->enters.empty());  // kinematic on static: no contact events
  rb->SetKinematic(false);
  Steps(2);
  EXPECT_EQ(rec->enters.size(), 1u);
}

// Twenty balls dropped in a heap on a floor of sixteen slabs (a ball on a seam touches two at
// once) and kicked up now and then; their places after 10 s. With `pastSteps` the world first
// runs that long with the balls dropped elsewhere and one more ball that comes and goes; then
// every ball is put back still, and the broadphase reset, before the same 10 s are run.
std::vector<glm::vec3> RunCrowd(int pastSteps = 0) {
  // Each run has a world and scene of its own, so no state is shared between two calls. As in the
  // fixture, the world is declared first so that it outlives the scene.
  PhysicsWorld world;
  Scene scene;
  world.Attach(scene);
  for (int x = 0; x < 4; ++x)
    for (int z = 0; z < 4; ++z) {
      GameObject* slab = scene.CreateObject("Floor");
      // Slab centres lie at -3, -1, 1 and 3, so the floor covers -4 to 4 in both directions with
      // seams at -2, 0 and 2.
      slab->SetLocalPosition({-3.0f + 2 * x, -0.5f, -3.0f + 2 * z});
      slab->AddComponent<BoxCollider>()->size = {2, 1, 2};
    }
  // Places come from the index through sine and cosine, not from random numbers, so every run
  // starts alike. Heights go up by 0.6 from 1 to 12.4.
  auto start = [](int i) { return glm::vec3(std::sin(i * 1.7f) * 2, 1 + i * 0.6f, std::cos(i * 2.3f) * 2); };
  std::vector<GameObject*> balls;
  for (int i = 0; i < 20; ++i) {
    GameObject* b = scene.CreateObject("B");
    b->SetLocalPosition(start(i) + (pastSteps > 0 ? glm::vec3(0.7f, 0, -0.4f) : glm::vec3(0)));
    b->AddComponent<RigidBody>()->mass = 1 + (i % 3);
    b->AddComponent<SphereCollider>()->radius = 0.4f;
    balls.push_back(b);
  }
  if (pastSteps > 0) {
    GameObject* visitor = scene.CreateObject("Visitor");
    visitor->SetLocalPosition({0.5f, 6, 0.5f});
    visitor->AddComponent<RigidBody>();
    visitor->AddComponent<SphereCollider>()->radius = 0.6f;
    for (int s = 0; s < pastSteps; ++s) {
      // The visitor leaves half way, at step 200 of 400 for example. Its coming and going changes
      // the broadphase in a way that putting the balls back does not undo.
      if (s == pastSteps / 2) scene.Destroy(visitor);
      scene.Frame(kStep);
    }
    // Place, rotation and both velocities are all put back. Any one left over would be a real
    // difference in the input and would make the comparison with a fresh run meaningless.
    for (int i = 0; i < 20; ++i) {
      balls[i]->SetPosition(start(i));
      balls[i]->SetRotation(glm::quat(1, 0, 0, 0));
      balls[i]->GetComponent<RigidBody>()->SetVelocity(glm::vec3(0));
      balls[i]->GetComponent<RigidBody>()->SetAngularVelocity(glm::vec3(0));
    }
  }
  // Called in a run without a past too, so both kinds of run start the measured part from the same
  // state.
  world.ResetBroadphase();
  for (int s = 0; s < 500; ++s) {
    // Ten kicks in all, at steps 0, 50 and so on to 450. An upward force of 300 for one step adds
    // 6, 3 or 2 to the speed of a ball of mass 1, 2 or 3.
    if (s % 50 == 0)
      for (size_t i = 0; i < balls.size(); ++i)
        balls[i]->GetComponent<RigidBody>()->AddForce({100.0f * std::sin(float(i + s)), 300, 0});
    scene.Frame(kStep);
  }
  std::vector<glm::vec3> out;
  for (auto* b : balls) out.push_back(b->position());
  return out;
}

// Coordinates are compared for exact equality, with no tolerance. Contact solving in a crowd makes
// small differences grow, so even a tiny one counts as a failure.
void ExpectSamePlaces(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].x, b[i].x) << i;
    EXPECT_EQ(a[i].y, b[i].y) << i;
    EXPECT_EQ(a[i].z, b[i].z) << i;
  }
  float spread = 0;
  for (auto& p : a) spread += std::abs(p.x) + std::abs(p.z);
  EXPECT_GT(spread, 1);  // the crowd did move
}

TEST(PhysicsDeterminism, TwoFreshScenesWithTheSameInputsEndTheSame) { ExpectSamePlaces(RunCrowd(), RunCrowd()); }

// The broadphase's tree and pair order carry the world's past into the order contacts are
// solved in; after a reset only the places count.
TEST(PhysicsDeterminism, AfterAResetAWorldWithAPastEndsLikeAFreshOne) {
  const auto fresh = RunCrowd();
  ExpectSamePlaces(fresh, RunCrowd(400));
  ExpectSamePlaces(fresh, RunCrowd(1234));
}

TEST_F(PhysicsTest, DeactivatingRemovesTheBodyAndReactivatingRestoresIt) {
  Floor();
  GameObject* ball = Ball("Ball", {0, 0.5f, 0});
  auto* rec = ball->AddComponent<Recorder>();
  Steps(10);
  ASSERT_EQ(rec->enters.size(), 1u);
  const int objects = world.objectCount();
  const uint32_t players = PhysicsWorld::LayerMask(scene, {"Player"});
  EXPECT_TRUE(world.Raycast({0, 3, 0}, {0, -1, 0}, 5, players));

  ball->SetActive(false);
  EXPECT_EQ(world.objectCount(), objects - 1);
  EXPECT_FALSE(world.Raycast({0, 3, 0}, {0, -1, 0}, 5, players));
  // Moved while it has no body in the world. The place must hold for the steps below and be where
  // the body returns when the object is activated.
  ball->SetPosition({0, 2, 0});
  Steps(10);
  EXPECT_EQ(ball->position().y, 2);  // nothing moves it while inactive

  ball->SetActive(true);
  EXPECT_EQ(world.objectCount(), objects);
  Steps(60);
  EXPECT_NEAR(ball->position().y, 0.5f, 0.03f);  // fell and landed again
  // The contact from before was dropped along with the body, so the second landing counts as a new
  // enter and not as a stay.
  EXPECT_EQ(rec->enters.size(), 2u);
}

TEST_F(PhysicsTest, DisablingAColliderTakesItOutOfItsBody) {
  Floor();
  GameObject* ball = Ball("Ball", {0, 3, 0});
  ball->GetComponent<SphereCollider>()->SetEnabled(false);
  Steps(100);
  EXPECT_LT(ball->position().y, -5);  // a body with no collider falls through everything
  ball->SetPosition({0, 3, 0});
  // After two seconds of falling the ball moves at nearly 20 units a second. Clearing that makes
  // the second drop start from rest.
  ball->GetComponent<RigidBody>()->SetVelocity({0, 0, 0});
  ball->GetComponent<SphereCollider>()->SetEnabled(true);
  Steps(100);
  EXPECT_NEAR(ball->position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, ACallbackThatDestroysTheOtherObjectDuringDeliveryIsSafe) {
  GameObject* floor = Floor();
  int floorEnters = 0;
  // The recorder is destroyed together with the floor, so the count has to live in the test for it
  // to be readable afterwards.
  floor->AddComponent<Recorder>()->enterCount = &floorEnters;
  GameObject* pad = scene.CreateObject("Pad");
  pad->SetLocalPosition({0, -0.5f, 40});
  pad->AddComponent<BoxCollider>()->size = {4, 1, 4};
  auto* padRec = pad->AddComponent<Recorder>();
  // A and B start the same 0.02 above the floor, so they touch it in the same step. B's contact is
  // then already waiting to be delivered when A's callback destroys the floor.
  GameObject* a = Ball("A", {-2, 0.52f, 0});
  GameObject* b = Ball("B", {2, 0.52f, 0});
  GameObject* c = Ball("C", {0, 0.52f, 40});
  auto* ra = a->AddComponent<Recorder>();
  auto* rb = b->AddComponent<Recorder>();
  auto* rc = c->AddComponent<Recorder>();
  // A removes the floor at once; C deactivates itself.
  ra->onEnter = [&](const Collision& col) { scene.DestroyImmediate(col.gameObject); };
  rc->onEnter = [&](const Collision&) { c->SetActive(false); };
  Steps(10);
  EXPECT_EQ(ra->enters.size(), 1u);
  EXPECT_EQ(floorEnters, 0);  // the floor was gone before its turn
  EXPECT_TRUE(rb->enters.empty());        // B's contact was with the destroyed floor
  EXPECT_EQ(rc->enters.size(), 1u);
  // The pad still gets its side of the contact although C deactivated itself during the same
  // delivery.
  EXPECT_EQ(padRec->enters.size(), 1u);
  EXPECT_FALSE(c->activeSelf());
  Steps(80);
  EXPECT_LT(a->position().y, -3);  // nothing left to stand on
  EXPECT_LT(b->position().y, -3);
  c->SetActive(true);
  Steps(5);
  EXPECT_EQ(rc->enters.size(), 2u);  // back on the pad
}

TEST_F(PhysicsTest, DeferredDestroyOfBothSidesInCallbacksIsSafe) {
  GameObject* floor = Floor();
  int floorEnters = 0, ballEnters = 0;
  floor->AddComponent<Recorder>()->enterCount = &floorEnters;
  GameObject* a = Ball("A", {0, 0.52f, 0});
  auto* ra = a->AddComponent<Recorder>();
  ra->enterCount = &ballEnters;
  // Both sides of the contact are marked for destruction from inside one callback. The counters
  // live in the test because both recorders are gone by the time they are read.
  ra->onEnter = [&](const Collision& col) {
    scene.Destroy(col.gameObject);
    scene.Destroy(a);
  };
  Steps(10);
  EXPECT_EQ(ballEnters, 1);
  EXPECT_EQ(floorEnters, 1);  // deferred: the floor still hears this step
  EXPECT_EQ(scene.Find("Floor"), nullptr);
  EXPECT_EQ(world.objectCount(), 0);
  // Nothing is checked after these steps: they must simply run on an empty world, with no contact
  // left that refers to the destroyed objects.
  Steps(3);
}

TEST_F(PhysicsTest, ChildColliderReportsToItsObjectAndToTheBodyObject) {
  GameObject* floor = Floor();
  auto* floorRec = floor->AddComponent<Recorder>();
  GameObject* fighter = scene.CreateObject("Fighter");
  fighter->SetLocalPosition({0, 3, 0});
  auto* rb = fighter->AddComponent<RigidBody>();
  auto* rootRec = fighter->AddComponent<Recorder>();
  GameObject* model = scene.CreateObject("Model", fighter);
  model->SetLocalPosition({0, -0.25f, 0});
  auto* col = model->AddComponent<CapsuleCollider>();
  col->radius = 0.25f;
  // The height includes the round ends. Half of it plus the model's offset of 0.25 puts the bottom
  // 0.75 below the fighter's origin, the resting height expected below.
  col->height = 1;
  auto* modelRec = model->AddComponent<Recorder>();
  Steps(150);
  EXPECT_NEAR(fighter->position().y, 0.75f, 0.03f);  // the capsule's bottom rests on the floor
  EXPECT_EQ(rootRec->enters.size(), 1u);
  EXPECT_EQ(modelRec->enters.size(), 1u);
  ASSERT_EQ(floorRec->enters.size(), 1u);
  EXPECT_EQ(floorRec->enters[0].collider, col);
  EXPECT_EQ(floorRec->enters[0].rigidbody, rb);
  // The collision names the object that holds the collider, here the child, while its rigidbody
  // field gives the body on the parent.
  EXPECT_EQ(floorRec->enters[0].gameObject, model);
}

TEST_F(PhysicsTest, ObjectScaleAppliesAndAGrownFighterStandsTaller) {
  Floor();
  GameObject* ball = Ball("Ball", {0, 3, 0});
  ball->SetLocalScale(glm::vec3(2));
  Steps(120);
  EXPECT_NEAR(ball->position().y, 1.0f, 0.03f);
  // The ball grows where it stands: its centre is at y 1 and the new radius is 1.5, so it starts
  // half a unit deep in the floor. The steps that follow give the solver time to push it out.
  ball->SetLocalScale(glm::vec3(3));
  ball->MarkTransformChanged();
  Steps(120);
  EXPECT_NEAR(ball->position().y, 1.5f, 0.05f);
}

TEST_F(PhysicsTest, MovingSceneryCarriesWhatStandsOnIt) {
  GameObject* stage = scene.CreateObject("Stage");
  GameObject* part = scene.CreateObject("Part", stage);
  part->SetLocalPosition({0, -0.5f, 0});
  part->AddComponent<BoxCollider>()->size = {6, 1, 6};
  GameObject* ball = Ball("Ball", {0, 0.5f, 0});
  ball->GetComponent<RigidBody>()->freezeRotationX = true;
  // Lets the ball settle on the part before the stage starts to rise, so that it is carried from
  // rest.
  Steps(20);
  for (int i = 0; i < 50; ++i) {
    stage->SetLocalPosition(stage->localPosition() + glm::vec3(0, 0.02f, 0));  // the stage rises 1 unit over a second
    stage->MarkTransformChanged();
    Steps(1);
  }
  EXPECT_NEAR(ball->position().y, 1.5f, 0.06f);
  RaycastHit hit;
  // Cast at x 2, beside the ball of radius 0.5 but still over the part, which reaches to x 3. It
  // checks that the collider rose by the full unit with its parent.
  ASSERT_TRUE(world.Raycast({2, 5, 0}, {0, -1, 0}, 10, PhysicsWorld::kAllLayers, &hit));
  EXPECT_EQ(hit.gameObject, part);
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
}

TEST_F(PhysicsTest, LayerMatrixLetsLayersPassThroughEachOther) {
  Floor();
  GameObject* piece = Ball("Piece", {0, 2, 0});
  piece->layer = scene.LayerIndex("Broken");
  // The pair is switched off in one order and asked for in the other further down, so the setting
  // has to work both ways round.
  world.SetLayerCollision(scene.LayerIndex("Broken"), scene.LayerIndex("Floor"), false);
  GameObject* ball = Ball("Ball", {3, 2, 0});
  Steps(100);
  EXPECT_LT(piece->position().y, -3);
  EXPECT_NEAR(ball->position().y, 0.5f, 0.03f);
  EXPECT_FALSE(world.LayersCollide(scene.LayerIndex("Floor"), scene.LayerIndex("Broken")));
  EXPECT_TRUE(world.LayersCollide(scene.LayerIndex("Floor"), scene.LayerIndex("Player")));
}

TEST_F(PhysicsTest, SphereOverlapFindsCollidersInAStableOrder) {
  GameObject* floor = Floor();
  GameObject* a = Ball("A", {0, 0.5f, 0});
  GameObject* b = Ball("B", {1, 0.5f, 0});
  Ball("Far", {10, 0.5f, 0});
  std::vector<Collider*> found;
  // A and B both lie 0.5 from the centre of the query. The floor is within its radius too and is
  // kept out only by the mask, while Far is 9.5 away.
  EXPECT_EQ(world.SphereOverlap({0.5f, 0.5f, 0}, 1, PhysicsWorld::LayerMask(scene, {"Player"}), found), 2);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->gameObject(), a);
  EXPECT_EQ(found[1]->gameObject(), b);
  found.clear();
  // The floor's top is 0.3 below the centre, within the radius of 0.4, and A overlaps too. B is
  // 1.02 away, more than the two radii together (0.9), so exactly two are found.
  EXPECT_EQ(Physics::SphereOverlap(scene, {0, 0.3f, 0}, 0.4f, PhysicsWorld::kAllLayers, found), 2);
  EXPECT_EQ(found[0]->gameObject(), floor);
}

TEST_F(PhysicsTest, TemplatesCarryBodyAndColliderFieldsAndCopiesKeepThem) {
  TemplateNode t;
  t.source = "test";
  t.json = Json::parse(R"({
    "name": "Cube", "tag": "Cube", "layer": "Cube", "position": [0, 4, 0],
    "components": [
      { "type": "RigidBody", "mass": 3, "useGravity": false, "isKinematic": true, "drag": 0.5,
        "freezeRotation": true },
      { "type": "BoxCollider", "size": [1, 2, 1], "center": [0, 1, 0], "isTrigger": false }
    ]})");
  GameObject* cube = scene.Instantiate(t);
  ASSERT_NE(cube, nullptr);
  auto* rb = cube->GetComponent<RigidBody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->mass, 3);
  EXPECT_TRUE(rb->isKinematic);
  // The single freezeRotation entry in the template has to set all three axis fields.
  EXPECT_TRUE(rb->freezeRotationX && rb->freezeRotationY && rb->freezeRotationZ);
  EXPECT_TRUE(rb->simulated());
  EXPECT_EQ(cube->GetComponent<BoxCollider>()->size, glm::vec3(1, 2, 1));
  Steps(5);
  EXPECT_EQ(cube->position().y, 4);  // kinematic: stays

  GameObject* copy = scene.Clone(cube);
  // Moved aside at once, because the copy starts in the same place as the cube it was made from.
  copy->SetPosition({5, 4, 0});
  auto* rb2 = copy->GetComponent<RigidBody>();
  EXPECT_EQ(rb2->mass, 3);
  EXPECT_FALSE(rb2->useGravity);
  rb2->SetKinematic(false);  // a broken piece starts to fall, gravity still off
  rb2->AddForce({0, -30, 0});
  Steps(1);
  // 30 * 0.02 / 3 gives a speed of 0.2 downwards. With gravity wrongly left on it would be about
  // 0.4.
  EXPECT_NEAR(rb2->velocity().y, -30 * kStep / 3, 1e-5f);

  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 10, PhysicsWorld::kAllLayers, &hit));
  EXPECT_NEAR(hit.point.y, 6, 1e-3f);  // the box sits on its center offset: 4 + 1 + 1
}

TEST(PhysicsAttach, ComponentsMadeBeforeTheWorldJoinItAndDetachLeavesCleanly) {
  Scene scene;
  GameObject* floor = scene.CreateObject("Floor");
  floor->SetLocalPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->size = {10, 1, 10};
  GameObject* ball = scene.CreateObject("Ball");
  ball->SetLocalPosition({0, 2, 0});
  auto* rb = ball->AddComponent<RigidBody>();
  ball->AddComponent<SphereCollider>();
  rb->SetVelocity({1, 0, 0});  // kept until the body exists
  {
    PhysicsWorld world;
    world.Attach(scene);
    EXPECT_EQ(PhysicsWorld::Of(scene), &world);
    // The floor's collider counts as one object, and the ball's body together with its collider as
    // the other.
    EXPECT_EQ(world.objectCount(), 2);
    scene.Frame(kStep);
    EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);
    world.Detach();
    EXPECT_EQ(scene.physics(), nullptr);
    EXPECT_FALSE(rb->simulated());
  }
  scene.Frame(kStep);  // runs without physics
  // The velocity is read back from the component after its body is gone, so detaching has to leave
  // the last value there.
  EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);
}

}  // namespace
}  // namespace plat
