// The seeded generator's ranges and the cameras' conversions.
#include <gtest/gtest.h>

#include <utility>

#include "platform/scene/camera.h"
#include "platform/scene/random.h"
#include "platform/scene/scene.h"

namespace {

// The draws cover [min, max): over 1000 draws, Range(0, 3) must give 0, 1 and 2 and never 3.
TEST(Random, IntegerDrawsAreHalfOpenAndEmptyRangesAnswerMin) {
  plat::Random r(42);
  bool seen[3] = {};
  for (int i = 0; i < 1000; ++i) {
    const int v = r.Range(0, 3);
    // These are ASSERTs because v indexes seen[3] just below: a value out of range has to end the
    // test before the write.
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    seen[v] = true;
  }
  // A generator stuck on one value would pass the bounds checks, so all three values must have
  // turned up.
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
  // Neither (5, 5) nor (5, 2) holds an integer, and both give back the first argument. Range(-6,
  // -5) holds just -6.
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  EXPECT_EQ(r.Range(-6, -5), -6);
}

// The f suffix on the arguments picks the float overload, where the upper end may be drawn too.
// Given its bounds in reverse, it still draws between them, unlike the integer overload, which
// returns its first argument.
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

// The two generators draw in turn, so any state shared between them would make the values differ
// at once.
TEST(Random, SameSeedSameDraws) {
  plat::Random a(99), b(99);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

// Each point goes to the screen or viewport and back, which ties each conversion to its inverse.
// The z of the converted point is needed on the way back, as it carries the depth.
TEST(Camera, WorldScreenAndViewportRoundTrip) {
  plat::Scene scene;
  auto* o = scene.CreateObject("Cam");
  o->SetLocalPosition({0, 10, -10});
  // The angles are pitch 45 and yaw 30 in degrees, turned into radians for glm. The Heading check
  // at the end of the test expects the 30 back.
  o->SetLocalRotation(glm::quat(glm::radians(glm::vec3(45, 30, 0))));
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
  // The loop leaves the camera orthographic, so perspective is set again for the checks below.
  cam->orthographic = false;
  // The point straight ahead lands in the middle of the screen; right of the camera is right.
  const glm::vec3 ahead = o->position() + o->forward() * 5.0f;
  // A point 5 units along forward lands at (640, 360), the middle of a 1280 by 720 screen, with
  // its distance 5 as z.
  const glm::vec3 mid = cam->WorldToScreenPoint(ahead);
  EXPECT_NEAR(mid.x, 640, 1e-2);
  EXPECT_NEAR(mid.y, 360, 1e-2);
  EXPECT_NEAR(mid.z, 5, 1e-3);
  EXPECT_GT(cam->WorldToScreenPoint(ahead + o->right()).x, 640);
  // Screen y grows upwards: a point moved along up() gets a larger y.
  EXPECT_GT(cam->WorldToScreenPoint(ahead + o->up()).y, 360);
  const plat::Ray ray = cam->ScreenPointToRay({640, 360});
  EXPECT_NEAR(glm::dot(ray.direction, o->forward()), 1, 1e-4);
  EXPECT_NEAR(cam->Heading(), 30, 1e-3);
}

// A camera asked again after any change of its place (its own or a parent's) or of its lens
// answers as a camera made afresh with the new values: nothing it kept from before is stale.
TEST(Camera, AnswersFollowEveryChangeOfPlaceAndLens) {
  // The camera hangs below a rig so that one of the changes can move the parent alone and leave
  // the camera's own local values as they were.
  plat::Scene scene;
  auto* rig = scene.CreateObject("Rig");
  auto* o = scene.CreateObject("Cam");
  o->SetParent(rig);
  o->SetLocalPosition({0, 10, -10});
  o->SetLocalRotation(glm::quat(glm::radians(glm::vec3(45, 30, 0))));
  auto* cam = o->AddComponent<plat::Camera>();
  cam->minHorizontalFov = 70;
  const glm::vec3 world(3, 1, 2), screen(200, 500, 8);
  // The changes add up, since each pass starts from what the last one left. Order matters: the
  // size entry follows the switch to orthographic, because each change must alter both answers.
  const std::pair<const char*, void (*)(plat::GameObject&, plat::Camera&)> changes[] = {
      {"moved", [](plat::GameObject& g, plat::Camera&) { g.SetLocalPosition(g.localPosition() + glm::vec3(1, 0, 0)); }},
      {"turned",
       [](plat::GameObject& g, plat::Camera&) { g.SetLocalRotation(glm::quat(glm::radians(glm::vec3(40, 10, 0)))); }},
      {"parent moved",
       [](plat::GameObject& g, plat::Camera&) {
         g.parent()->SetLocalPosition(g.parent()->localPosition() - glm::vec3(0, 0, 2));
       }},
      {"field of view", [](plat::GameObject&, plat::Camera& c) { c.fieldOfView = 40; }},
      {"portrait screen",
       [](plat::GameObject&, plat::Camera& c) {
         c.screenSize = {405, 720};
       }},
      {"viewport rect",
       [](plat::GameObject&, plat::Camera& c) {
         c.rect = {0, 0, 0.5f, 1};
       }},
      {"orthographic", [](plat::GameObject&, plat::Camera& c) { c.orthographic = true; }},
      {"orthographic size", [](plat::GameObject&, plat::Camera& c) { c.orthographicSize = 8; }},
  };
  for (const auto& [what, change] : changes) {
    // Asking before the change gives the camera a chance to keep values that the change must then
    // make stale.
    const glm::vec3 before = cam->WorldToViewportPoint(world), backBefore = cam->ScreenToWorldPoint(screen);
    change(*o, *cam);
    // The fresh camera has no parent, so the world place and rotation of the old one are written
    // as its local values.
    plat::Scene other;
    auto* fresh = other.CreateObject("Fresh");
    fresh->SetLocalPosition(o->position());
    fresh->SetLocalRotation(o->rotation());
    auto* same = fresh->AddComponent<plat::Camera>();
    same->orthographic = cam->orthographic;
    same->fieldOfView = cam->fieldOfView;
    same->minHorizontalFov = cam->minHorizontalFov;
    same->orthographicSize = cam->orthographicSize;
    same->nearClipPlane = cam->nearClipPlane;
    same->farClipPlane = cam->farClipPlane;
    same->rect = cam->rect;
    same->screenSize = cam->screenSize;
    const glm::vec3 now = cam->WorldToViewportPoint(world), back = cam->ScreenToWorldPoint(screen);
    // Without a visible difference from before, agreement with the fresh camera would prove
    // nothing about the change.
    EXPECT_NE(now, before) << what;
    EXPECT_NE(back, backBefore) << what;
    EXPECT_NEAR(glm::distance(now, same->WorldToViewportPoint(world)), 0, 1e-4) << what;
    EXPECT_NEAR(glm::distance(back, same->ScreenToWorldPoint(screen)), 0, 1e-3) << what;
  }
}

}  // namespace
