// Routines: run at once to the first wait, scaled waits, next frame, stop, end with the owner.
#include <gtest/gtest.h>

#include "platform/scene/routine_scheduler.h"
#include "platform/scene/scene.h"

namespace {

struct Host : plat::Component {
  BRAWLER_COMPONENT(Host)
};

// The coroutine keeps only a reference to out, so the vector must live as long as the routine can
// still resume.
plat::Routine Steps(std::vector<int>& out) {
  out.push_back(1);
  co_await plat::WaitForSeconds{0.5f};
  out.push_back(2);
  co_await plat::NextFrame{};
  out.push_back(3);
}

plat::Routine Inner(std::vector<int>& out) {
  out.push_back(10);
  co_await plat::WaitForSeconds{0.1f};
  out.push_back(11);
}

// Awaiting Inner runs it at once to its own first wait, so 10 follows 1 before StartRoutine
// returns.
plat::Routine Outer(std::vector<int>& out) {
  out.push_back(1);
  co_await Inner(out);
  out.push_back(2);
}

struct RoutineTest : ::testing::Test {
  plat::Scene scene;
  // The initializer uses scene, so scene has to be declared above host.
  Host* host = scene.CreateObject("H")->AddComponent<Host>();
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) scene.Frame(1 / 60.f);
  }
};

TEST_F(RoutineTest, RunsAtOnceThenWaitsScaledTime) {
  std::vector<int> out;
  host->StartRoutine(Steps(out));
  EXPECT_EQ(out, std::vector<int>{1});
  Run(29);
  EXPECT_EQ(out, std::vector<int>{1}) << "0.483 s is not yet 0.5 s";
  // Frame 30 brings the scaled time to 30/60 = 0.5 s. NextFrame then holds 3 back for one more
  // frame, even though the routine has just resumed.
  Run(1);
  EXPECT_EQ(out, (std::vector<int>{1, 2}));
  Run(1);
  EXPECT_EQ(out, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(scene.routines().activeCount(), 0u);
}

TEST_F(RoutineTest, PausedTimeHoldsScaledWaits) {
  std::vector<int> out;
  host->StartRoutine(Steps(out));
  scene.time().timeScale = 0;
  Run(120);
  EXPECT_EQ(out, std::vector<int>{1});
  scene.time().timeScale = 1;
  // The 120 paused frames count for nothing, so the full wait is still due: 30 frames for 0.5 s
  // and one for NextFrame.
  Run(31);
  EXPECT_EQ(out, (std::vector<int>{1, 2, 3}));
}

TEST_F(RoutineTest, StoppedRoutineNeverResumes) {
  std::vector<int> out;
  auto h = host->StartRoutine(Steps(out));
  EXPECT_TRUE(scene.routines().IsRunning(h));
  // StopRoutine also empties the handle it is given.
  host->StopRoutine(h);
  EXPECT_FALSE(h);
  Run(60);
  EXPECT_EQ(out, std::vector<int>{1});
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheOwnerEndsItsRoutines) {
  std::vector<int> a, b;
  host->StartRoutine(Steps(a));
  auto* other = scene.CreateObject("O")->AddComponent<Host>();
  other->StartRoutine(Steps(b));
  host->gameObject()->SetActive(false);
  scene.Destroy(other->gameObject());
  Run(60);
  // Deactivation ends a routine rather than pausing it: a further second with the owner active
  // again adds nothing to a.
  host->gameObject()->SetActive(true);
  Run(60);
  EXPECT_EQ(a, std::vector<int>{1});
  EXPECT_EQ(b, std::vector<int>{1});
  EXPECT_EQ(scene.routines().activeCount(), 0u);
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndFirst) {
  std::vector<int> out;
  host->StartRoutine(Outer(out));
  EXPECT_EQ(out, (std::vector<int>{1, 10}));
  // Six frames make 0.1 s. Inner's end resumes Outer within the same frame, so 11 and 2 arrive
  // together.
  Run(6);
  EXPECT_EQ(out, (std::vector<int>{1, 10, 11, 2}));
}

// The handle is assigned only when StartRoutine returns, after the first stretch has run, so the
// stop must come after a wait. The captures live in the lambda r, not in the coroutine, so r has
// to outlive the routine.
TEST_F(RoutineTest, RoutineStoppingItselfEndsAtItsNextWait) {
  std::vector<int> out;
  plat::RoutineHandle self;
  auto r = [&]() -> plat::Routine {
    out.push_back(1);
    co_await plat::NextFrame{};
    host->StopRoutine(self);
    out.push_back(2);
    co_await plat::NextFrame{};
    out.push_back(3);
  };
  self = host->StartRoutine(r());
  Run(5);
  EXPECT_EQ(out, (std::vector<int>{1, 2}));
}

}  // namespace
