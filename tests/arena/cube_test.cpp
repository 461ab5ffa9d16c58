// Breakable cubes on real physics: what a break leaves, what breaks a cube by itself, when the
// pieces are removed, and the haptic tap of a deliberate break.
#include <gtest/gtest.h>

#include "arena/Cube.h"
#include "arena_scene.h"
#include "data/UserDataManager.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/physics/rigid_body.h"

namespace {

using arena_test::BareScene;

// Builds cubes from JSON templates in a bare physics scene, disturbs them, runs frames and looks
// at what is left. MakeCube writes the template and hands back its Cube. Tests then break it by a
// call, by a change of its body's velocity or by moving the floor under it. A break adds copies to
// the scene and later frames delete fallen pieces, so Cubes() searches the scene anew each time,
// and a pointer to a broken cube must not be used after frames that may have removed it.
struct CubeTest : BareScene {
  // A whole cube of the stages' kind: body, box collider, renderer, Cube.
  arena::Cube* MakeCube(int breakAmount, const glm::vec3& at, float scale = 1, bool withBody = true) {
    plat::Json j = {{"name", "Cube"}, {"tag", "Cube"}, {"position", {at.x, at.y, at.z}}, {"scale", {scale, scale, scale}}};
    plat::Json comps = plat::Json::array();
    // Kinematic and without gravity, a whole cube stays where it is placed, even with nothing
    // below it.
    if (withBody) comps.push_back({{"type", "RigidBody"}, {"useGravity", false}, {"isKinematic", true}});
    comps.push_back({{"type", "BoxCollider"}, {"size", {1, 1, 1}}});
    comps.push_back({{"type", "MeshRenderer"}, {"shape", "box"}, {"color", {0.9, 0.6, 0.3, 1}}});
    comps.push_back({{"type", "Cube"}, {"breakAmount", breakAmount}, {"currentColor", {0.9, 0.6, 0.3, 1}}});
    j["components"] = comps;
    plat::GameObject* o = Build(j.dump());
    return o ? o->GetComponent<arena::Cube>() : nullptr;
  }
  // Lists whole cubes and broken pieces alike, so a count after a break includes both.
  std::vector<arena::Cube*> Cubes() {
    std::vector<arena::Cube*> out;
    scene.FindObjectsOfType(out);
    return out;
  }
};

TEST_F(CubeTest, ABreakOfFourLeavesFourFallingPiecesAtASmallerScaleAndTapsOnce) {
  arena::Cube* cube = MakeCube(4, {0, 3, 0}, 2);
  ASSERT_NE(cube, nullptr);
  cube->SetColor({0.2f, 0.4f, 0.6f, 1});
  Frames(30);
  EXPECT_FALSE(cube->IsBroken()) << "a still kinematic cube never breaks";
  EXPECT_EQ(cube->gameObject()->position().y, 3);

  cube->StartBroken();
  cube->StartBroken();
  EXPECT_EQ(fake.haptics.taps, 1) << "a second break does nothing";
  const auto pieces = Cubes();
  ASSERT_EQ(pieces.size(), 4u) << "the cube and three copies";
  const int broken = scene.LayerIndex("Broken");
  // The original cube is one of the four pieces, so it has to meet the same conditions as its
  // copies.
  for (arena::Cube* p : pieces) {
    plat::GameObject* o = p->gameObject();
    EXPECT_TRUE(p->IsBroken());
    EXPECT_EQ(o->tag, "Broken");
    EXPECT_EQ(o->layer, broken);
    // The cube was made at scale 2, and 2 times 0.3 is 0.6.
    EXPECT_NEAR(o->localScale().x, 0.6f, 1e-5) << "0.3 of the cube's scale";
    EXPECT_EQ(o->position(), glm::vec3(0, 3, 0));
    EXPECT_FALSE(o->GetComponent<plat::Collider>()->enabled()) << "pieces fall without colliding";
    EXPECT_FALSE(o->GetComponent<plat::RigidBody>()->isKinematic);
    EXPECT_EQ(p->GetCurrentColor(), glm::vec4(0.2f, 0.4f, 0.6f, 1)) << "pieces copy the colour";
  }
  Frames(20);
  // The list is fetched again because the pieces have been moving since the last one was taken.
  for (arena::Cube* p : Cubes()) EXPECT_GT(p->gameObject()->position().y, 3) << "thrown upwards first";
  Frames(300);
  EXPECT_TRUE(Cubes().empty()) << "every piece is removed once it has dropped below -5";
}

TEST_F(CubeTest, AJumpInVelocityBreaksTheCube) {
  arena::Cube* cube = MakeCube(2, {0, 0, 0});
  auto* body = cube->gameObject()->GetComponent<plat::RigidBody>();
  body->SetKinematic(false);
  body->SetVelocity({0, 0, 3.9f});
  Frames(1);
  EXPECT_FALSE(cube->IsBroken()) << "a change of 3.9 is not enough";
  EXPECT_TRUE(cube->CheckBroken()) << "but the cube is moving";
  // What counts is the change between frames, not the speed: going from 3.9 to -0.5 is a change of
  // 4.4, although the cube ends up slower than before.
  body->SetVelocity({0, 0, -0.5f});
  Frames(1);
  EXPECT_TRUE(cube->IsBroken());
  EXPECT_EQ(Cubes().size(), 2u);
  EXPECT_EQ(fake.haptics.taps, 0) << "only a deliberate break taps";
}

// The corner cubes of a crumbling stage: the floor part below shakes (0.08 down and back), then
// sinks; the cube must not be left in the air.
TEST_F(CubeTest, ACubeBreaksWhenItsFloorPartSinksAwayButNotWhenItShakes) {
  // The box is 1 high with its centre at -0.5, so its top is at height 0 and reaches from -1 to 1
  // in x. A cube centred at 0.5 rests on it, one at 1.5 rests on that cube, and one at x = 5 is
  // beside it.
  plat::GameObject* part = Build(R"({"name": "Part", "tag": "Floor", "layer": "Floor", "position": [0, 0, 0],
      "components": [{"type": "BoxCollider", "size": [2, 1, 2], "center": [0, -0.5, 0]}]})");
  arena::Cube* onPart = MakeCube(4, {0.2f, 0.5f, 0});
  arena::Cube* stacked = MakeCube(1, {0.2f, 1.5f, 0});
  arena::Cube* aside = MakeCube(1, {5, 0.5f, 0});  // nothing below it
  Frames(2);
  part->SetPosition({0, -0.08f, 0});
  Frames(10);
  part->SetPosition({0, 0, 0});
  Frames(10);
  EXPECT_FALSE(onPart->IsBroken()) << "a shake breaks nothing";
  part->SetPosition({0, -0.6f, 0});
  // One frame is enough: a drop of 0.6 breaks the cube at once, where 0.08 over ten frames did
  // not.
  Frames(1);
  EXPECT_TRUE(onPart->IsBroken());
  EXPECT_TRUE(stacked->IsBroken()) << "a cube on a cube looks past it, to the floor";
  EXPECT_FALSE(aside->IsBroken());
  EXPECT_EQ(Cubes().size(), 6u) << "four pieces of the first cube, the stacked one's piece, the cube aside";
  Frames(300);
  EXPECT_EQ(Cubes().size(), 1u) << "the pieces fell and were removed";
}

// The height at which a broken cube is placed, whether its removal is marked as already started,
// and whether one frame should delete it.
struct RemovalCase {
  float height;
  bool destroyStart;
  bool removed;
};

TEST_F(CubeTest, BrokenCubesGoBelowMinusFiveUnlessRemovalStartedElsewhere) {
  const RemovalCase cases[] = {{-4.9f, false, false}, {-5.1f, false, true}, {-5.1f, true, false}};
  for (const RemovalCase& c : cases) {
    // Without a body the cube does not fall, so it is tested at exactly the height given: -4.9 and
    // -5.1 lie on either side of the limit.
    arena::Cube* cube = MakeCube(1, {0, c.height, 0}, 1, /*withBody=*/false);
    cube->SetBroken();
    cube->destroyStart = c.destroyStart;
    // Taken before the frame runs, because the plain cube pointer is no longer valid if the frame
    // deletes the object. The Ref then tests as empty.
    plat::Ref<plat::GameObject> o(cube->gameObject());
    Frames(1);
    EXPECT_EQ(!o, c.removed) << "height " << c.height << (c.destroyStart ? ", removal started" : "");
    // Clears away a survivor, so that the count at the end of the test finds the whole cube alone.
    if (o) scene.DestroyImmediate(o.get());
  }
  arena::Cube* whole = MakeCube(1, {0, -8, 0}, 1, false);
  Frames(1);
  EXPECT_NE(whole->gameObject(), nullptr);
  EXPECT_EQ(Cubes().size(), 1u) << "a whole cube is never cleaned up";
}

TEST_F(CubeTest, NoTapWhenThePlayerTurnedVibrationOffAndResetMakesItWholeAgain) {
  // A value of 1 turns vibration off. It is set before the break because the tap would come with
  // it.
  data::UserDataManager::instance()->userEtcInfo.vibState = 1;
  arena::Cube* cube = MakeCube(1, {0, 2, 0});
  cube->SetAnswerCube();
  cube->StartBroken();
  EXPECT_EQ(fake.haptics.taps, 0);
  EXPECT_TRUE(cube->IsBroken());
  // Has to undo everything the break changed: the tag, the body's kinematic and gravity settings
  // and the disabled collider, and also the answer mark.
  cube->Reset();
  auto* body = cube->gameObject()->GetComponent<plat::RigidBody>();
  EXPECT_FALSE(cube->IsBroken());
  EXPECT_FALSE(cube->IsAnswerCube());
  EXPECT_EQ(cube->gameObject()->tag, "Cube");
  EXPECT_TRUE(body->isKinematic);
  EXPECT_FALSE(body->useGravity);
  EXPECT_TRUE(cube->gameObject()->GetComponent<plat::Collider>()->enabled());
  Frames(30);
  EXPECT_FALSE(cube->IsBroken()) << "a whole cube stays whole";
}

TEST_F(CubeTest, ShowMotionFliesOutSidewaysAndComesBackExactly) {
  arena::Cube* cube = MakeCube(1, {2, 0, 1});
  cube->LoadStage();
  float furthest = 0;
  for (int i = 0; i < 200; ++i) {
    Frames(1);
    furthest = std::max(furthest, cube->gameObject()->position().x);
  }
  EXPECT_GT(furthest, 5.5f) << "out to the right, away from the centre line";
  // Compared without a tolerance: after the motion the cube must be back on its exact place, with
  // no rounding error left over.
  EXPECT_EQ(cube->gameObject()->position(), glm::vec3(2, 0, 1));

  cube->SetFinishColor({1, 0, 0, 1});
  cube->ShowFinishColor(5);  // half a second
  // Half a second lies between the two checks, the first after 27 frames and the second after 33,
  // so the colour must still differ at one and match exactly at the other.
  Frames(27);
  EXPECT_NE(cube->GetCurrentColor(), cube->GetFinishColor());
  Frames(6);
  EXPECT_EQ(cube->GetCurrentColor(), cube->GetFinishColor());
}

}  // namespace
