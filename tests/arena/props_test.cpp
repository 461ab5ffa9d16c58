// Stage props: the straight-line move that slides stages, the self-destruct timer and the spin.
#include <gtest/gtest.h>

#include "arena_scene.h"
#include "core/TimeManager.h"
#include "fighters/MoveObject.h"
#include "fighters/RotateObject.h"
#include "fighters/SelfDestruct.h"
#include "platform/scene/game_object.h"

namespace {

using arena_test::BareScene;

struct MoveCase {
  glm::vec3 start, end;
  float waitTime;
};

TEST_F(BareScene, MoveEndsExactlyAtItsEndOnTheFirstStepAfterItsTime) {
  const MoveCase cases[] = {
      {{0, 0, 0}, {0, 0, 25}, 1},       // the stage slide, shortened
      {{3, 1, -2}, {-4, 0.5f, 7}, 0.5f},
      {{1, 1, 1}, {1.005f, 1, 1}, 3},   // closer than 0.01: ends on its first step
  };
  auto* clock = core::TimeManager::instance();
  for (const MoveCase& c : cases) {
    plat::GameObject* o = scene.CreateObject("Mover");
    auto* mover = o->AddComponent<fighters::MoveObject>();
    Frames(1);
    // The start time is read before the routine starts, so the limits checked below are measured
    // from the moment the move was requested.
    const double begin = clock->GetScaledGameTimeExact();
    mover->StartRoutine(mover->Move(c.start, c.end, c.waitTime));
    EXPECT_EQ(o->position(), c.start) << "placed at the start at once";
    const bool near = glm::distance(c.start, c.end) < 0.01f;
    int steps = 0;
    // The step limit keeps a move that misses its end from hanging the test; the assertion after
    // the loop then fails. The clock is checked before a step, so the first frame past the time
    // has to land the object.
    while (o->position() != c.end && steps < 1000) {
      EXPECT_LE(clock->GetScaledGameTimeExact() - begin, c.waitTime + 1e-4f) << "still short of the end after its time";
      Frames(1);
      ++steps;
    }
    ASSERT_EQ(o->position(), c.end);
    if (near) {
      EXPECT_EQ(steps, 1);
    } else {
      EXPECT_GT(clock->GetScaledGameTimeExact() - begin, c.waitTime) << "not before its time";
      // The shortest timed case lasts 0.5 s, about 30 frames at 60 a second, so 10 leaves wide
      // room.
      EXPECT_GT(steps, 10) << "an interpolated move, not a jump";
    }
    Frames(5);
    EXPECT_EQ(o->position(), c.end) << "the move is over";
    scene.DestroyImmediate(o);
  }
}

TEST_F(BareScene, SelfDestructRemovesAfterItsTimeAndNeverWithZero) {
  for (float t : {0.0f, 0.5f, 4.0f}) {
    plat::Json j = {{"name", "Prop"}, {"components", {{{"type", "SelfDestruct"}, {"selfdestruct_in", t}}}}};
    plat::Ref<plat::GameObject> o(Build(j.dump()));
    // Frame counts bracket the due moment by two frames: 0.5 s gives 30 - 2 = 28 frames alive, and
    // four more reach 32. For zero, 5 s stand in, and the object must outlive 302 frames.
    const int before = static_cast<int>((t > 0 ? t : 5) * 60) - 2;
    Frames(before);
    EXPECT_TRUE(o) << "still there just before " << t << " s";
    Frames(4);
    EXPECT_EQ(!o, t != 0) << "after " << t << " s";
    if (o) scene.DestroyImmediate(o.get());
  }
}

TEST_F(BareScene, RotateObjectTurnsByAxisSpeedAndFrameTime) {
  plat::GameObject* o = scene.CreateObject("Spinner");
  auto* r = o->AddComponent<fighters::RotateObject>();
  r->axis = {0, 1, 0};
  r->speed = 90;  // degrees per second
  o->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));  // tipped over
  Frames(60);
  // The yaw is applied before the tilt: the object turned about the world's vertical axis.
  const glm::quat expected =
      glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)) * glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
  // A quaternion and its negation describe the same rotation, so the sign of the dot product is
  // dropped; 1 means both agree.
  EXPECT_NEAR(std::abs(glm::dot(o->localRotation(), expected)), 1, 1e-3);
}

}  // namespace
