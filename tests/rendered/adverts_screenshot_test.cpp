// The house adverts as a player sees them in the window: the interstitial with its close button
// after a few seconds, the rewarded video panel counting down to its reward, and the banner
// strip at the bottom of the lobby, checked by their pixels. The pictures stay in
// rendered_out/<test name>/ of the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/desktop/window.h"
#include "rendered/pixels.h"

namespace {

namespace fs = std::filesystem;
using rendered::Pixels;

class AdvertScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!plat::HasDisplay()) GTEST_SKIP() << "no display (ctest runs this under xvfb-run)";
    dir = rendered::FreshOutputDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  // Draws the game at `seconds` of game time into `png`, with a fresh data folder per picture.
  Pixels Shot(const std::string& png, double seconds, const std::string& advert = "") {
    const std::string cmd = std::string("'") + BRAWLER_EXE + "' --log-level warning --data-dir '" +
                            (dir / (png + ".data")).string() + "' --screenshot '" + (dir / png).string() +
                            "' --at-seconds " + std::to_string(seconds) +
                            (advert.empty() ? "" : " --show-advert " + advert) + " >> '" + (dir / "run.log").string() +
                            "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return Pixels::Load((dir / png).string());
  }
  fs::path dir;
};

// Colours of the overlay's template (0..255).
const glm::ivec3 kPurple{92, 41, 158}, kGold{250, 191, 26}, kCloseWhite{245, 245, 250};
const glm::ivec3 kTeal{10, 77, 87}, kDark{5, 31, 36}, kSkipGrey{115, 128, 133}, kBannerDark{33, 31, 51};
constexpr int kTolerance = 14;

TEST_F(AdvertScreenshot, InterstitialCoversTheScreenAndOffersItsCloseButtonAfterThreeSeconds) {
  const Pixels early = Shot("interstitial_early.png", 4.0, "interstitial");
  const Pixels p = Shot("interstitial.png", 7.0, "interstitial");
  ASSERT_EQ(p.width, 1280);
  ASSERT_EQ(early.width, 1280);
  for (glm::ivec2 at : {glm::ivec2{60, 360}, glm::ivec2{1200, 600}, glm::ivec2{640, 690}})
    EXPECT_TRUE(Pixels::Near(p.At(at.x, at.y), kPurple, kTolerance)) << "the advert covers the game at " << at.x << "," << at.y;
  EXPECT_TRUE(Pixels::Near(p.At(300, 190), kGold, kTolerance)) << "the advert's picture";
  EXPECT_TRUE(Pixels::Near(p.At(1190, 30), kCloseWhite, kTolerance)) << "the close button, after three seconds";
  EXPECT_TRUE(Pixels::Near(early.At(60, 360), kPurple, kTolerance)) << "the advert is up early on";
  EXPECT_TRUE(Pixels::Near(early.At(1190, 30), kPurple, kTolerance)) << "no close button in the first seconds";
}

TEST_F(AdvertScreenshot, RewardedVideoCountsDownWithItsProgressBarAndSkipButton) {
  const Pixels p = Shot("reward_video.png", 5.0, "reward");
  ASSERT_EQ(p.width, 1280);
  EXPECT_TRUE(Pixels::Near(p.At(60, 360), kTeal, kTolerance)) << "the video panel covers the game";
  EXPECT_TRUE(Pixels::Near(p.At(640, 300), kDark, kTolerance)) << "the video's screen";
  // The progress bar spans x 240 … 1040 on row 530 from the top; its gold fill grows from the left.
  const int row = 530;
  EXPECT_TRUE(Pixels::Near(p.At(250, row), kGold, kTolerance)) << "some of the video has played";
  EXPECT_TRUE(Pixels::Near(p.At(1030, row), kDark, kTolerance)) << "the reward is not reached yet";
  int edge = 240;
  while (edge < 1040 && Pixels::Near(p.At(edge, row), kGold, kTolerance)) ++edge;
  const double played = (edge - 240) / 800.0;
  EXPECT_GT(played, 0.2);
  EXPECT_LT(played, 0.8);
  EXPECT_TRUE(Pixels::Near(p.At(1100, 670), kSkipGrey, kTolerance)) << "the skip button while it plays";
}

// (That it stays off for the first ten seconds is checked headless, in the flow tests.)
TEST_F(AdvertScreenshot, BannerStripComesOnInTheLobbyAfterTenSeconds) {
  const Pixels after = Shot("lobby_11s.png", 11.0);
  ASSERT_EQ(after.width, 1280);
  EXPECT_TRUE(Pixels::Near(after.At(900, 705), kBannerDark, kTolerance)) << "the banner at the bottom";
  EXPECT_TRUE(Pixels::Near(after.At(300, 705), kGold, kTolerance)) << "its advert tag";
  EXPECT_FALSE(Pixels::Near(after.At(900, 660), kBannerDark, kTolerance)) << "a standard banner's height";
}

}  // namespace
