#include <gtest/gtest.h>

#include <cmath>

#include "app/OnlineRun.h"

namespace {

net::MatchClient::Sample At(uint32_t tick, int16_t x, uint8_t yaw, bool alive = true) {
  net::MatchClient::Sample s;
  s.tick = tick;
  s.fighters[3] = {3, alive, x, 100, 0, yaw};
  return s;
}

TEST(OnlineInterpolation, OthersAreDrawnBetweenTheSnapshotsAroundTheTimeDrawn) {
  const std::deque<net::MatchClient::Sample> samples = {At(60, 0, 250), At(63, 300, 6, false), At(66, 600, 6)};
  const struct {
    double tick;
    float x, yaw;
    bool alive;
  } cases[] = {
      {50, 0, 250 / 256.0f, true},    // before the oldest: the oldest
      {60, 0, 250 / 256.0f, true},    //
      {61.5, 1.5f, 1.0f, true},       // half way; the yaw across a whole turn goes the short way
      {64, 4.0f, 6 / 256.0f, false},  // the earlier snapshot's flags
      {66, 6.0f, 6 / 256.0f, true},   // the newest
      {90, 6.0f, 6 / 256.0f, true},   // past it: held, not guessed on
  };
  for (const auto& c : cases) {
    const app::ShownState s = app::Interpolate(samples, 3, c.tick);
    EXPECT_NEAR(s.x, c.x, 1e-4) << "tick " << c.tick;
    EXPECT_NEAR(s.y, 1.0f, 1e-4) << "tick " << c.tick;
    const float turn = s.yaw - c.yaw;
    EXPECT_NEAR(turn - std::round(turn), 0.0f, 1e-4) << "tick " << c.tick;
    EXPECT_EQ(s.alive, c.alive) << "tick " << c.tick;
  }
}

TEST(OnlineInterpolation, ObjectsAreDrawnAsTheSnapshotBeforeTheTimeDrawnHasThem) {
  // A box that stays, a throw in flight, a mine gone off between the snapshots and a box that
  // only the later one has.
  using K = net::ObjectKind;
  net::MatchClient::Sample a, b;
  a.tick = 60, b.tick = 64;
  a.objects = {{1, K::itemBox, 100, 0, 0, 0}, {2, K::palm, 0, 0, 0, 0}, {3, K::mine, 50, 0, 50, 0}};
  b.objects = {{1, K::itemBox, 100, 0, 0, 0}, {2, K::palm, 400, 0, -400, 0}, {4, K::itemBox, 0, 0, 0, 0}};
  const std::deque<net::MatchClient::Sample> samples = {a, b};
  const auto at = [&](double tick) {
    std::vector<std::string> out;
    for (const auto& o : app::ObjectsAt(samples, tick))
      out.push_back(std::to_string(o.id) + "@" + std::to_string(std::lround(o.x * 100)) + "," +
                    std::to_string(std::lround(o.z * 100)));
    return out;
  };
  EXPECT_EQ(at(61), (std::vector<std::string>{"1@100,0", "2@100,-100", "3@50,50"}));
  EXPECT_EQ(at(64), (std::vector<std::string>{"1@100,0", "2@400,-400", "4@0,0"}));
  EXPECT_TRUE(app::ObjectsAt({}, 61).empty());
}

}  // namespace
