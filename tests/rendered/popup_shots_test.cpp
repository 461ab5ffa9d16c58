// The tournament, skin, settings and rating popups as drawn over the lobby in a real window, checked by
// their pixels. The pictures are kept in rendered_out/<test name>/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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
// A skin entry's card.
bool IsCard(glm::ivec3 c) { return Pixels::Near(c, {20, 26, 43}, 10); }

// The popup opened once the lobby is up (or, with `script`, the steps of that script played
// from the start) and drawn at `seconds`.
Pixels Shoot(const std::string& popup, const std::string& script = "", double seconds = 3.5) {
  const fs::path dir = rendered::FreshOutputDir("Popup_" + popup);
  const fs::path png = dir / (popup + ".png");
  std::string how = " --popup " + popup;
  if (!script.empty()) {
    std::ofstream(dir / "steps.txt") << script;
    how = " --script '" + (dir / "steps.txt").string() + "'";
  }
  const std::string cmd = std::string("'") + BRAWLER_EXE + "' --log-level warning --data-dir '" + (dir / "data").string() +
                          "'" + how + " --screenshot '" + png.string() + "' --at-seconds " + std::to_string(seconds) +
                          " >> '" + (dir / "run.log").string() + "' 2>&1";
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
  EXPECT_TRUE(IsGreen(p.At(290, 250))) << "round 1's play button";
  for (int x : {450, 576, 703, 830, 956}) EXPECT_TRUE(IsGrey(p.At(x, 252))) << "a locked round at x " << x;
  EXPECT_TRUE(IsGrey(p.At(760, 430))) << "the claim button's disabled look";
  EXPECT_TRUE(IsPanel(p.At(640, 320)));
}

// A new profile wears the first character: it stands in the middle card, marked SELECTED; the
// next card is cut at the list's edge, its model too.
TEST_F(PopupShots, SkinsShowTheWornCharacterInTheMiddle) {
  const Pixels p = Shoot("skin");
  ASSERT_EQ(p.width, 1280);
  EXPECT_TRUE(Pixels::Near(p.At(525, 600), {64, 102, 153}, 14)) << "the selected look";
  EXPECT_TRUE(IsCard(p.At(450, 250)));
  int model = 0;
  for (int y = 300; y < 480; y += 4) model += !IsCard(p.At(640, y));
  EXPECT_GT(model, 20) << "the character stands on the card";
  EXPECT_TRUE(IsCard(p.At(1230, 500))) << "the next card, up to the list's edge";
  for (int y = 200; y < 560; y += 8) EXPECT_TRUE(IsPanel(p.At(1250, y))) << "nothing drawn past the edge at y " << y;
  EXPECT_TRUE(Pixels::Near(p.At(60, 300), {51, 115, 217}, 20)) << "the left arrow";
}

// Four steps right: the first advert character, locked below its grade, offered for its price
// (greyed: a new profile has no gold).
TEST_F(PopupShots, SkinsShowALockedCharacter) {
  const Pixels p = Shoot("skin_locked", "wait until lobby\npress SKINS\nwait 0.2\n" +
                                        std::string("press >\nwait 0.6\npress >\nwait 0.6\npress >\nwait 0.6\n") +
                                        "press >\nwait 5\n",
                         7);
  ASSERT_EQ(p.width, 1280);
  EXPECT_TRUE(Pixels::Near(p.At(525, 600), {115, 115, 115}, 14)) << "the greyed BUY in the lock's place";
  EXPECT_TRUE(IsPanel(p.At(900, 600))) << "no get button below the character's grade";
  int model = 0;
  for (int y = 300; y < 480; y += 4) model += !IsCard(p.At(640, y));
  EXPECT_GT(model, 10) << "the locked character stands on the card";
}

TEST_F(PopupShots, SettingsShowTheThreeSwitchesOfANewProfile) {
  const Pixels p = Shoot("settings");
  ASSERT_EQ(p.width, 1280);
  EXPECT_TRUE(IsGreen(p.At(764, 185))) << "sound on";
  EXPECT_TRUE(IsGrey(p.At(764, 270))) << "reminders off";
  EXPECT_TRUE(IsGreen(p.At(764, 353))) << "vibration on";
  EXPECT_TRUE(IsPanel(p.At(400, 480)));
}

TEST_F(PopupShots, RatingOffersBothAnswers) {
  const Pixels p = Shoot("rate");
  ASSERT_EQ(p.width, 1280);
  EXPECT_TRUE(IsGreen(p.At(425, 452))) << "rate now";
  EXPECT_TRUE(IsGrey(p.At(668, 452))) << "not now";
  EXPECT_TRUE(IsPanel(p.At(380, 300)));
}

}  // namespace
