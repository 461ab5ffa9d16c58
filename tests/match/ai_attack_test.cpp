// Computer control's attack decision: reach and chance for ranged items, empty hands and the
// player's beginner games, over many seeded draws.
#include <gtest/gtest.h>

#include "core/GameConfig.h"
#include "fighters/Player.h"
#include "platform/scene/random.h"

namespace {

// The decision is a static function of the distance, two flags, the config and a random source, so
// it is tested without a scene or fighters.
TEST(AiAttack, ReachAndChanceRules) {
  core::GameConfig config;  // defaults: reach 2, beginner chance 60 %
  struct Case {
    const char* what;
    float reach;
    bool ranged, beginner;
    double chance;
  } cases[] = {
      {"ranged item within 7", 6.9f, true, false, 0.70},
      {"ranged item at 7", 7.0f, true, false, 0.0},
      {"ranged ignores beginner games", 6.9f, true, true, 0.70},
      {"empty hand within 2", 1.9f, false, false, 0.60},
      {"empty hand at 2.5", 2.5f, false, false, 0.0},
      {"beginner: within 3", 2.9f, false, true, 0.60},
      {"beginner: at 3", 3.0f, false, true, 0.0},
  };
  for (const Case& c : cases) {
    // Each case starts again from the same seed, so adding or moving a case does not change the
    // others.
    plat::Random rnd(12345);
    int attacks = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) attacks += fighters::Player::AIWantsAttack(c.reach, c.ranged, c.beginner, config, rnd);
    // Over 20000 draws 0.015 is 300 attacks, more than four standard deviations at a chance of 60
    // %.
    EXPECT_NEAR(static_cast<double>(attacks) / draws, c.chance, 0.015) << c.what;
  }
  config.aiAttackDistanceProb = 90;
  plat::Random rnd(7);
  int attacks = 0;
  // At 2.5 only the beginner reach of 3 applies, since the normal reach ends at 2.
  for (int i = 0; i < 20000; ++i) attacks += fighters::Player::AIWantsAttack(2.5f, false, true, config, rnd);
  EXPECT_NEAR(attacks / 20000.0, 0.90, 0.015) << "the beginner chance is the designer's value";
}

}  // namespace
