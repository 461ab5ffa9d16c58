// The tournament, settings and rating popups as drawn over the lobby in a real window, checked by
// their pixels. The pictures are kept in rendered_out/<test name>/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/desktop/window.h"
#include "rendered/pixels.h"

namespace {

namespace fs = std::filesystem;
using rendered::Pixels;

bool IsGreen(glm::ivec3 c) { return c.g > c.r + 60 && c.g > c.b + 40; }
bool IsGrey(glm::ivec3 c) { return std::abs(c.r - c.g) < 20 && std::abs(c.g - c.b) < 25 && c.r > 60 && c.r < 140; }
// The popups' dark blue panel.
bool IsPanel(glm::ivec3 c) { return Pixels::Near(c, {31, 38, 61}, 14); }

Pixels Shoot(const std::string& popup) {
  const fs::path dir = fs::path(BRAWLER_TEST_BIN_DIR) / "rendered_out" / ("Popup_" + popup);
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path png = dir / (popup + ".png");
  const std::string cmd = std::string("'") + BRAWLER_EXE + "' --log-level warning --data-dir '" + (dir / "data").string() +
                          "' --popup " + popup + " --screenshot '" + png.string() + "' --at-seconds 3.5 >> '" +
                          (dir / "run.log").string() + "' 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "see " << (dir / "run.log");
  return Pixels::Load(png.string());
}

struct PopupShots : ::testing::Test {
  void SetUp() override {
    if (!plat::HasDisplay()) GTEST_SKIP() << "no display (ctest runs this under xvfb-run)";
  }
};

// A fresh profile at start-up: round 1 playable, the other five locked, the claim greyed.
TEST_F(PopupShots, TournamentShowsTheLadderOverTheLobby) {
  const Pixels p = Shoot("tournament");
  ASSERT_EQ(p.width, 1280);
  EXPECT_TRUE(IsGreen(p.At(256, 276))) << "round 1's play button";
  for (int x : {436, 572, 708, 844, 980}) EXPECT_TRUE(IsGrey(p.At(x - 50, 276))) << "a locked round at x " << x;
  EXPECT_TRUE(IsGrey(p.At(736, 460))) << "the claim button's disabled look";
  EXPECT_TRUE(IsPanel(p.At(640, 320)));
}

TEST_F(PopupShots, SettingsShowTheThreeSwitchesOfANewProfile) {
  const Pixels p = Shoot("settings");
  ASSERT_EQ(p.width, 1280);
  EXPECT_TRUE(IsGreen(p.At(764, 226))) << "sound on";
  EXPECT_TRUE(IsGrey(p.At(764, 316))) << "reminders off";
  EXPECT_TRUE(IsGreen(p.At(764, 406))) << "vibration on";
  EXPECT_TRUE(IsPanel(p.At(400, 480)));
}

TEST_F(PopupShots, RatingOffersBothAnswers) {
  const Pixels p = Shoot("rate");
  ASSERT_EQ(p.width, 1280);
  EXPECT_TRUE(IsGreen(p.At(402, 430))) << "rate now";
  EXPECT_TRUE(IsGrey(p.At(662, 430))) << "not now";
  EXPECT_TRUE(IsPanel(p.At(380, 300)));
}

}  // namespace
