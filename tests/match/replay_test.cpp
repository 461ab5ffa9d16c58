// Seeded matches of every mode replay exactly: the fighters' places, frame by frame, and the
// random draws they led to, folded into one fingerprint per seed and mode. The expected values
// were taken from the game as it plays; a change of the frame order, of the order components
// are called in, or of what a frame computes shows up here as a different fingerprint. A change
// meant to alter play (tuning, items) takes the new values, in a commit of its own that says so.
#include <gtest/gtest.h>

#include <cstdint>

#include "fighters/Player.h"
#include "flow/GameManager.h"
#include "match/GamePlayManager.h"
#include "support/game_fixture.h"
#include "ui/UIManager.h"
#include "ui/UIPlay.h"

namespace {

using testing_support::GameFixture;

struct ReplayCase {
  core::GameMode mode;
  uint64_t seed;
  uint64_t fingerprint;
};

class Replay : public GameFixture {
 public:
  // `watched`: read as a window would show it (the fixture's way); else nobody sees the frames,
  // as in the simulator and the benches.
  explicit Replay(uint64_t seed, bool watched = true) : GameFixture(seed) { scene.SetWatched(watched); }
  void TestBody() override {}

  // Plays 40 s of the mode with computer control on every fighter.
  uint64_t Play(core::GameMode mode) {
    StartToLobby();
    flow::GameManager::instance()->StartGame(mode);
    if (auto* me = match::GamePlayManager::instance()->GetPlayerMy()) me->SetAI();
    return PlayFingerprint(40);
  }
};

// The seeded matches every mode plays; a change of play moves them (say why in its commit).
constexpr ReplayCase kReplays[] = {
    {core::GameMode::normal, 3, 0x68b972686e27cd82ull},       {core::GameMode::normal, 7, 0x0c74e316c4b00025ull},
    {core::GameMode::tournament, 3, 0x68b972686e27cd82ull},   {core::GameMode::stage, 3, 0x8d7e2112bf49816full},
    {core::GameMode::towerDefence, 3, 0x40c7b85bf33c4793ull}, {core::GameMode::teamSurvival, 3, 0x5b42155317ce73d5ull},
};

TEST(SeededReplay, EveryModePlaysTheSameMatchForTheSameSeed) {
  const auto& cases = kReplays;
  for (const auto& c : cases) {
    Replay r(c.seed);
    const uint64_t got = r.Play(c.mode);
    EXPECT_EQ(got, c.fingerprint) << "mode " << static_cast<int>(c.mode) << " seed " << c.seed
                                  << ": 0x" << std::hex << got;
  }
}

// Frames nobody sees place no label or bar (nor sort them), and play the same match: the labels
// are only ever looked at.
TEST(SeededReplay, FramesNobodySeesDoNoLabelWorkAndPlayTheSame) {
  const ReplayCase cases[] = {kReplays[0], kReplays[4]};  // normal; tower defence's bars too
  for (const auto& c : cases) {
    Replay r(c.seed, false);
    const uint64_t got = r.Play(c.mode);
    EXPECT_EQ(got, c.fingerprint) << "mode " << static_cast<int>(c.mode) << ": 0x" << std::hex << got;
    EXPECT_EQ(ui::UIManager::instance()->Play()->placements(), 0u) << "mode " << static_cast<int>(c.mode);
  }
  Replay seen(3);
  seen.Play(core::GameMode::normal);
  EXPECT_GT(ui::UIManager::instance()->Play()->placements(), 0u) << "frames that are seen place them";
}

}  // namespace
