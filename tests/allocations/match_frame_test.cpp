// Once a match has started, its frames allocate nothing: what they use (effect copies, routine
// frames and entries, lists' room, physics pieces, bodies and contact lists, grade icons, and in
// the wave modes the fighters' models and name labels for every wave) is built at the match
// start. Every malloc-family call of this test program (C++ `new` and Bullet's own included) is
// counted over the frames of seeded matches, from the frame after the start to the human's
// knock-out or the result.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "../../bench/alloc_count.h"  // counts every malloc-family call of this program
#include "app/HeadlessEngine.h"
#include "fighters/Player.h"
#include "flow/GameManager.h"
#include "match/GamePlayManager.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "ui/UIManager.h"
#include "ui/UIPlay.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The headless game as the benches and the simulator run it (its log off, as there).
class HeadlessGame : public app::HeadlessEngine {
 public:
  explicit HeadlessGame(uint64_t seed)
      : HeadlessEngine(seed, std::filesystem::path(BRAWLER_TEST_BIN_DIR) / "allocations_data") {
    app::BuildGameScene(scene());
  }

  // From the lobby to the start of a match of the mode, computer control on the human fighter too.
  bool StartMatch(core::GameMode mode) {
    if (!RunUntil([] { return ui::UIManager::instance()->lobbyShown; })) return false;
    flow::GameManager::instance()->StartGame(mode);
    match::GamePlayManager::instance()->GetPlayerMy()->SetAI();
    return RunUntil([] { return match::GamePlayManager::instance()->IsGameStart(); });
  }

  // "frame F: N;" for each frame of up to `seconds` of play that allocated N times; stops at the
  // human's knock-out or the result (their screens are not match frames).
  std::string AllocatingFrames(float seconds) {
    std::string found;
    found.reserve(4096);
    auto* play = match::GamePlayManager::instance();
    auto* hud = ui::UIManager::instance()->Play();
    for (int f = 0; f < static_cast<int>(seconds / kFrame); ++f) {
      const uint64_t before = bench::Allocations();
      scene().Frame(kFrame);
      const uint64_t made = bench::Allocations() - before;
      if (!play->IsGameStart() || hud->resultShown || play->GetPlayerMy()->isDie) break;
      if (made) found += " frame " + std::to_string(f) + ": " + std::to_string(made) + ";";
    }
    return found;
  }

 private:
  template <class F>
  bool RunUntil(F done) {
    for (int i = 0; i < 60 * 60 && !done(); ++i) scene().Frame(kFrame);
    return done();
  }
};

// The first match after start-up, whose start takes ahead what the match's routines, effects,
// labels and lists need before any of them has been used, and a second one after it. The wave
// modes play on past their first waves, so the stocked fighters that come on later are counted.
TEST(MatchFrameAllocations, MatchesPlayWithoutAllocating) {
  plat::SetLogLevel("off");
  struct Case {
    core::GameMode mode;
    uint64_t seed;
    float seconds;
  };
  const Case cases[] = {{core::GameMode::normal, 3, 20},        {core::GameMode::tournament, 5, 20},
                        {core::GameMode::normal, 8, 20},        {core::GameMode::stage, 3, 20},
                        {core::GameMode::towerDefence, 3, 120}, {core::GameMode::teamSurvival, 3, 120}};
  for (const auto& [mode, seed, seconds] : cases) {
    HeadlessGame game(seed);
    ASSERT_TRUE(game.StartMatch(mode));
    EXPECT_EQ(game.AllocatingFrames(seconds), "") << core::GameModeName(mode) << " seed " << seed << ", first match";
    match::GamePlayManager::instance()->EndGame();
    ASSERT_TRUE(game.StartMatch(mode));
    EXPECT_EQ(game.AllocatingFrames(seconds), "") << core::GameModeName(mode) << " seed " << seed << ", second match";
  }
}

}  // namespace
