// Whole normal matches, headless, with computer control steering the human fighter too: every
// seed ends with a result in reasonable game time.
#include <gtest/gtest.h>

#include "fighters/Player.h"
#include "flow/GameManager.h"
#include "match/GamePlayManager.h"
#include "match/PlayModeDefault.h"
#include "support/game_fixture.h"
#include "ui/UIManager.h"

namespace {

using testing_support::GameFixture;

struct SeededMatch : GameFixture, ::testing::WithParamInterface<int> {
  SeededMatch() : GameFixture(static_cast<uint64_t>(GetParam())) {}

  // Plays one autoplayed normal match; answers the game time it took to the result (or -1).
  double Play() {
    StartToLobby();
    flow::GameManager::instance()->StartGame(core::GameMode::normal);
    match::GamePlayManager::instance()->GetPlayerMy()->SetAI();
    const double start = scene.time().time;
    auto* hud = ui::UIManager::instance()->Play();
    if (!RunUntil([&] { return hud->resultShown; }, 400)) return -1;
    return scene.time().time - start;
  }
};

TEST_P(SeededMatch, EndsWithAResultWithin400Seconds) {
  const double took = Play();
  ASSERT_GE(took, 0) << "no result within 400 s of game time";
  auto* mode = static_cast<match::PlayModeDefault*>(match::GamePlayManager::instance()->GetCurrentPlayMode());
  EXPECT_GE(mode->gameResult.myRank, 1);
  EXPECT_LE(mode->gameResult.myRank, mode->totalPlayerNum);
  EXPECT_FALSE(mode->gameResult.resultList.empty());
  match::GamePlayManager::instance()->OnNext();
  EXPECT_TRUE(ui::UIManager::instance()->lobbyShown);
}

INSTANTIATE_TEST_SUITE_P(TenSeeds, SeededMatch, ::testing::Range(1, 11));

}  // namespace
