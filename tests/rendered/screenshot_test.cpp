// The game program's own screenshots: a seeded match drawn at a fixed game time, checked by its
// pixels, as a player would look at it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop/window.h"
#include "rendered/pixels.h"

namespace {

namespace fs = std::filesystem;
using rendered::Pixels;

class Screenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!plat::HasDisplay()) GTEST_SKIP() << "no display (ctest runs this under xvfb-run)";
    dir = rendered::FreshOutputDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  // Runs the program; returns its exit status.
  int Run(const std::string& args, const std::string& png) {
    const std::string cmd = std::string("'") + BRAWLER_EXE + "' --log-level warning --data-dir '" +
                            (dir / "data").string() + "' --screenshot '" + (dir / png).string() + "' " + args +
                            " >> '" + (dir / "run.log").string() + "' 2>&1";
    return std::system(cmd.c_str());
  }
  fs::path dir;
};

bool IsWaterLike(glm::vec3 c) { return c.b > c.r + 40 && c.b > c.g; }
// The stages' floors are light (sand, mint, stone): every channel bright, and not sea blue.
bool IsStageLike(glm::vec3 c) { return std::min({c.r, c.g, c.b}) > 150 && !IsWaterLike(c); }

// A clearly coloured pixel that is not water: a fighter's body or its parts. Greys (the stage,
// shadows, white panels) are left out, and so are blues, which water cannot be told apart from.
bool IsFighterLike(glm::vec3 c) {
  const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  return hi > 60 && (hi - lo) / hi > 0.3f && !IsWaterLike(c);
}

// The rows between the in-match display's top bar and its power gauge (from the top): the
// display's own colours are no fighters.
constexpr int kPlayTop = 100, kPlayBottom = 590;
// The power gauge's middle row, from the bottom: it stands above the banner advert strip.
constexpr int kGaugeY = 121;

// Mean colours of the patches (4-connected, at least `minPixels`) of fighter-like pixels in the
// rows yMin … yMax − 1 (from the top).
std::vector<glm::vec3> FighterPatches(const Pixels& p, int minPixels, int yMin, int yMax) {
  std::vector<int> seen(static_cast<size_t>(p.width) * p.height, 0);
  std::vector<glm::vec3> patches;
  for (int y0 = yMin; y0 < yMax; ++y0)
    for (int x0 = 0; x0 < p.width; ++x0) {
      const size_t start = static_cast<size_t>(y0) * p.width + x0;
      if (seen[start] || !IsFighterLike(glm::vec3(p.At(x0, y0)))) continue;
      std::vector<std::pair<int, int>> stack{{x0, y0}};
      seen[start] = 1;
      glm::vec3 sum(0);
      int n = 0;
      while (!stack.empty()) {
        auto [x, y] = stack.back();
        stack.pop_back();
        sum += glm::vec3(p.At(x, y));
        ++n;
        for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < yMin || nx >= p.width || ny >= yMax) continue;
          const size_t i = static_cast<size_t>(ny) * p.width + nx;
          if (seen[i] || !IsFighterLike(glm::vec3(p.At(nx, ny)))) continue;
          seen[i] = 1;
          stack.push_back({nx, ny});
        }
      }
      if (n >= minPixels) patches.push_back(sum / static_cast<float>(n));
    }
  return patches;
}

// How many of the colours differ from all the others by more than `apart` (RGB distance).
int DistinctColours(const std::vector<glm::vec3>& colours, float apart) {
  std::vector<glm::vec3> kept;
  for (const glm::vec3& c : colours) {
    bool near = false;
    for (const glm::vec3& k : kept) near = near || glm::distance(c, k) <= apart;
    if (!near) kept.push_back(c);
  }
  return static_cast<int>(kept.size());
}

// A normal match a few seconds in: the stage fills the middle of the picture (not water or sky),
// water shows beyond it, and the fighters bring colours of their own.
TEST_F(Screenshot, SeededNormalMatchShowsTheStageOverTheWater) {
  ASSERT_EQ(Run("--mode normal --seed 7 --at-seconds 3", "match.png"), 0) << "see " << (dir / "run.log");
  const Pixels p = Pixels::Load((dir / "match.png").string());
  ASSERT_EQ(p.width, 1280);
  ASSERT_EQ(p.height, 720);
  // Around the middle of the picture, where the camera keeps the human fighter on the stage:
  // mostly the light stage, hardly any water (the fighters bring other colours, some may be blue).
  int waterInMiddle = 0, stageInMiddle = 0, middle = 0;
  for (int y = 240; y < 440; y += 5)
    for (int x = 480; x < 800; x += 5, ++middle) {
      const glm::vec3 c(p.At(x, y));
      if (IsWaterLike(c)) ++waterInMiddle;
      if (IsStageLike(c)) ++stageInMiddle;
    }
  EXPECT_LT(waterInMiddle, middle / 4) << "the middle shows the stage, not water";
  EXPECT_GT(stageInMiddle, middle * 2 / 5) << "a light stage in the middle";
  int water = 0;
  for (int x = 0; x < p.width; x += 8)
    if (IsWaterLike(glm::vec3(p.At(x, 20)))) ++water;
  EXPECT_GT(water, p.width / 8 * 3 / 4) << "water beyond the stage, along the top edge";
  EXPECT_GE(DistinctColours(FighterPatches(p, 120, kPlayTop, kPlayBottom), 60), 2) << "fighters of more than one colour";

  // The power gauge at the bottom middle: a dark bar whose warm fill has started from the left
  // (the charge grows from the start of the match), in a colour unlike the stage and the water.
  glm::vec3 stage(0);
  int stageSamples = 0;
  for (int y = 240; y < 440; y += 5)
    for (int x = 480; x < 800; x += 5)
      if (const glm::vec3 c(p.At(x, y)); IsStageLike(c)) stage += c, ++stageSamples;
  ASSERT_GT(stageSamples, 0);
  stage /= static_cast<float>(stageSamples);
  const glm::vec3 sea(p.At(8, 20));
  const glm::vec3 fill = p.MeanAround({436, kGaugeY, 0}, 4);  // pixels from the bottom-left
  EXPECT_GT(fill.r, 200) << "a warm fill at the left end of the gauge";
  EXPECT_LT(fill.b, 100);
  EXPECT_GT(glm::distance(fill, stage), 80) << "the gauge stands out from the stage";
  EXPECT_GT(glm::distance(fill, sea), 80) << "the gauge stands out from the water";
  const glm::vec3 empty = p.MeanAround({842, kGaugeY, 0}, 4);
  EXPECT_LT(std::max({empty.r, empty.g, empty.b}), 70) << "the uncharged right end shows the dark bar";
  const glm::vec3 beside = p.MeanAround({340, kGaugeY, 0}, 4);
  EXPECT_GT(glm::distance(fill, beside), 80) << "the gauge ends where its bar ends";
}

// Same seed, same time: the same picture (a small tolerance for the rasteriser).
TEST_F(Screenshot, SameSeedGivesTheSamePicture) {
  ASSERT_EQ(Run("--mode normal --seed 3 --at-seconds 2", "a.png"), 0);
  ASSERT_EQ(Run("--mode normal --seed 3 --at-seconds 2", "b.png"), 0);
  const Pixels a = Pixels::Load((dir / "a.png").string()), b = Pixels::Load((dir / "b.png").string());
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);
  size_t differ = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4)
    if (!Pixels::Near({a.rgba[i], a.rgba[i + 1], a.rgba[i + 2]}, {b.rgba[i], b.rgba[i + 1], b.rgba[i + 2]}, 8))
      ++differ;
  EXPECT_LT(differ, a.rgba.size() / 4 / 1000) << "pixels that differ";
}

// --window-size opens the window at that size (a portrait phone, a short wide strip); a size that
// is not WIDTHxHEIGHT within bounds is refused before anything starts.
TEST_F(Screenshot, TheWindowTakesTheSizeAskedForAndRefusesABadOne) {
  for (auto [w, h] : {std::pair{405, 720}, std::pair{1280, 300}}) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    ASSERT_EQ(Run("--window-size " + size + " --at-seconds 0.5", size + ".png"), 0) << "see " << (dir / "run.log");
    const Pixels p = Pixels::Load((dir / (size + ".png")).string());
    EXPECT_EQ(p.width, w) << size;
    EXPECT_EQ(p.height, h) << size;
  }
  for (const char* bad : {"405", "405x", "x720", "99x720", "405x9000", "405x720x3", "-405x720", "405.5x720"}) {
    EXPECT_NE(Run(std::string("--window-size ") + bad + " --at-seconds 0.5", "bad.png"), 0) << bad;
    EXPECT_FALSE(fs::exists(dir / "bad.png")) << bad;
  }
}

TEST_F(Screenshot, UnwritablePathFailsWithAReason) {
  const int rc = Run("--at-seconds 0.5", "no/such/folder/shot.png");
  EXPECT_NE(rc, 0);
  EXPECT_FALSE(fs::exists(dir / "no/such/folder/shot.png"));
}

// A script that ends before the picture's time: the run says so and fails, with no picture.
TEST_F(Screenshot, AScriptThatEndsBeforeThePictureSaysSoAndFails) {
  std::ofstream(dir / "short.txt") << "wait 1\n";
  const int rc = Run("--at-seconds 5 --script '" + (dir / "short.txt").string() + "'", "late.png");
  EXPECT_NE(rc, 0);
  EXPECT_FALSE(fs::exists(dir / "late.png"));
  std::ifstream log(dir / "run.log");
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("before --at-seconds 5.00: no screenshot written"), std::string::npos) << text;
}

}  // namespace
