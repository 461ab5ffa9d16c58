// The seeded generator's ranges and the cameras' conversions.
#include <gtest/gtest.h>

#include "platform/scene/camera.h"
#include "platform/scene/random.h"
#include "platform/scene/scene.h"

namespace {

// Each draw is bounds-checked with ASSERT before it indexes seen, so a value outside 0 to 2 ends
// the test instead of writing past the array.
TEST(Random, IntegerDrawsAreHalfOpenAndEmptyRangesAnswerMin) {
  plat::Random r(42);
  bool seen[3] = {};
  for (int i = 0; i < 1000; ++i) {
    const int v = r.Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    seen[v] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  // The range -6 to -5 holds a single integer, so a draw that rounded toward zero would show up
  // here as -5.
  EXPECT_EQ(r.Range(-6, -5), -6);
}

// The float overload can return both ends, and swapped ends still give values between 3 and 7,
// unlike the integer overload, which answers its first argument.
TEST(Random, FloatDrawsAreClosedAndReversedRangesInterpolate) {
  plat::Random r(7);
  for (int i = 0; i < 1000; ++i) {
    const float v = r.Range(3.0f, 7.0f);
    ASSERT_GE(v, 3.0f);
    ASSERT_LE(v, 7.0f);
    const float w = r.Range(7.0f, 3.0f);
    ASSERT_GE(w, 3.0f);
    ASSERT_LE(w, 7.0f);
  }
  EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, SameSeedSameDraws) {
  plat::Random a(99), b(99);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

// The screen and viewport points carry depth in z. Without it the way back could not tell which
// point along the view ray was meant.
TEST(Camera, WorldScreenAndViewportRoundTrip) {
  plat::Scene scene;
  auto* o = scene.CreateObject("Cam");
  o->localPosition = {0, 10, -10};
  o->localRotation = glm::quat(glm::radians(glm::vec3(45, 30, 0)));
  auto* cam = o->AddComponent<plat::Camera>();
  for (bool ortho : {false, true}) {
    cam->orthographic = ortho;
    for (glm::vec3 p : {glm::vec3(0), glm::vec3(3, 1, 2), glm::vec3(-4, 0, 5)}) {
      const glm::vec3 s = cam->WorldToScreenPoint(p);
      const glm::vec3 back = cam->ScreenToWorldPoint(s);
      EXPECT_NEAR(glm::distance(back, p), 0, 1e-3) << "ortho " << ortho;
      const glm::vec3 v = cam->WorldToViewportPoint(p);
      EXPECT_NEAR(glm::distance(cam->ViewportToWorldPoint(v), p), 0, 1e-3);
    }
  }
  cam->orthographic = false;
  // The point straight ahead lands in the middle of the screen; right of the camera is right.
  const glm::vec3 ahead = o->position() + o->forward() * 5.0f;
  const glm::vec3 mid = cam->WorldToScreenPoint(ahead);
  // 640, 360 is the centre of a 1280 by 720 screen, and z is the distance ahead of the camera,
  // here 5.
  EXPECT_NEAR(mid.x, 640, 1e-2);
  EXPECT_NEAR(mid.y, 360, 1e-2);
  EXPECT_NEAR(mid.z, 5, 1e-3);
  EXPECT_GT(cam->WorldToScreenPoint(ahead + o->right()).x, 640);
  EXPECT_GT(cam->WorldToScreenPoint(ahead + o->up()).y, 360);
  const plat::Ray ray = cam->ScreenPointToRay({640, 360});
  EXPECT_NEAR(glm::dot(ray.direction, o->forward()), 1, 1e-4);
  // The heading is in degrees and ignores the 45 degree pitch, leaving the 30 degree turn about y.
  EXPECT_NEAR(cam->Heading(), 30, 1e-3);
}

}  // namespace
