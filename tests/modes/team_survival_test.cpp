// Team survival on the real scene: the side of three, waves, respawns after the respawn time with
// the camera following whoever stands, the end when the whole side is down or the last wave is
// cleared, and leaving mid-wave.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "core/GameConfig.h"
#include "fighters/CameraController.h"
#include "match/PlayModeTeamSurvival.h"
#include "platform/scene/routine_scheduler.h"
#include "wave_scene.h"

namespace {

using core::GameMode;

// Plays whole team survival matches and checks the rules for falling, coming back and ending. The
// fixture takes chance out of them: StartTS stops the mates' AI and Quiet switches wave enemies
// off, so a test decides who goes down by calling Die and then lets scene time run. Tests that cut
// the wave table call Start themselves, since the cut must come between the lobby and the match.
struct TeamSurvivalTest : modes_test::WaveScene {
  match::PlayModeTeamSurvival* mode() { return ModeOf<match::PlayModeTeamSurvival>(GameMode::teamSurvival); }
  fighters::CameraController* camera() { return fighters::CameraController::instance(); }
  // TeamMembers() holds the human first, so Mate(0) is entry 1 with player index 2 and Mate(1) is
  // entry 2 with index 3. With a side of three, k may only be 0 or 1.
  fighters::Player* Mate(int k) { return mode()->TeamMembers()[static_cast<size_t>(k) + 1]; }
  void StartTS() {
    StartToLobby();
    Start(GameMode::teamSurvival);
    // The team mates stand still too, so that only scripted deaths decide.
    for (auto* p : mode()->TeamMembers())
      if (p != me()) p->StopAI();
  }
  // Enemies of the waves are taken off the floor as they come (they stay in the wave, to be
  // knocked out by script), so that nobody of the side is pushed off by accident.
  void Quiet() {
    for (auto& [i, p] : mode()->playerDic) p->gameObject()->SetActive(false);
  }
  // Goes frame by frame and repeats Quiet each time, because a wave may come in during the wait
  // and its enemies would otherwise be free to push someone off. It stops at the first frame at or
  // past the end, so it can run over by a frame.
  void Hold(float seconds) {
    const double end = scene.time().time + seconds;
    while (scene.time().time < end) {
      Quiet();
      Frames(1);
    }
  }
  // Quiets only the enemies present now; a test that waits on through later waves needs Hold or
  // its own Quiet calls. A fatal failure only leaves this helper, so callers wrap it in
  // ASSERT_NO_FATAL_FAILURE to stop as well.
  void WaitQuiet(int wave) {
    ASSERT_NO_FATAL_FAILURE(WaitForWave(mode(), wave));
    Quiet();
  }
  // Asks the mode's list of members on their feet, not whether the object is active: Die takes a
  // member off that list and the respawn puts it back, while TeamMembers() keeps all three.
  bool Standing(fighters::Player* p) {
    auto& l = mode()->myPlayerTeamList;
    return std::find(l.begin(), l.end(), p) != l.end();
  }
};

TEST_F(TeamSurvivalTest, TheSideIsTheHumanAndTwoMatesAgainstWavesOfTeamOne) {
  StartTS();
  auto* m = mode();
  ASSERT_EQ(m->TeamMembers().size(), 3u);
  ASSERT_EQ(m->myPlayerTeamList.size(), 3u);
  EXPECT_EQ(m->myPlayerTeamList.front(), me());
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(Mate(k)->playerIndex, k + 2);
    EXPECT_EQ(Mate(k)->team, 0);
    EXPECT_TRUE(Mate(k)->gameObject()->activeSelf());
    EXPECT_EQ(Mate(k), play()->GetPlayerTeam(k)) << "the mates are the scene's, not borrowed from the pool";
  }
  EXPECT_TRUE(m->poolTeamList.empty());
  // Still full before the first wave, which confirms that the mates cost the pool nothing.
  EXPECT_EQ(play()->enemyPoolList.size(), 30u);
  const glm::vec3 d = Mate(1)->gameObject()->position() - Mate(0)->gameObject()->position();
  EXPECT_NEAR(d.x, 2, 0.5f) << "mates stand 2 and 4 units along x from the first start place";
  ASSERT_NO_FATAL_FAILURE(WaitForWave(m, 1));
  // The side uses indices 1 to 3, so the first wave enemy gets 4.
  EXPECT_EQ(m->playerDic.begin()->first, 4);
  for (auto& [i, p] : m->playerDic) {
    EXPECT_EQ(p->team, 1);
    EXPECT_FALSE(p->useHPMode);
  }
  KillWave(m);
  EXPECT_TRUE(m->WaveCountdown());
  // The wave number moves on when the countdown starts, not when the enemies arrive.
  EXPECT_EQ(m->currentWaveNo, 2);
}

TEST_F(TeamSurvivalTest, AFallenHumanComesBackNearAMateAfterTheRespawnTime) {
  StartTS();
  auto* m = mode();
  ASSERT_NO_FATAL_FAILURE(WaitQuiet(1));
  const float respawn = core::GameConfig::instance()->TeamSurvivalModeRespawnTime;
  ASSERT_GT(respawn, 3) << "the last three seconds are counted down";
  play()->Die(me(), 4);
  me()->gameObject()->SetActive(false);  // as a real fall leaves it
  EXPECT_FALSE(m->gameEnd);
  // Index 2 is Mate(0).
  EXPECT_EQ(camera()->GetTargetIndex(), 2) << "the camera follows the first mate standing";
  std::vector<std::string> shown;
  const double start = scene.time().time;
  ASSERT_TRUE(RunUntil([&] {
    Quiet();
    // The text is polled every frame but stored only when it differs from the last one stored, so
    // a second on screen gives one entry and the list shows the order of the countdown.
    if (hud()->respawnInfoShown && (shown.empty() || shown.back() != hud()->respawnTimeText))
      shown.push_back(hud()->respawnTimeText);
    return Standing(me());
  }, 40));
  EXPECT_NEAR(scene.time().time - start, respawn, 0.1);
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
  EXPECT_FALSE(hud()->respawnInfoShown);
  EXPECT_TRUE(me()->gameObject()->activeSelf());
  // Height is dropped, so only the distance along the floor is measured: 2 units plus 0.6 of
  // slack.
  glm::vec3 d = me()->gameObject()->position() - Mate(0)->gameObject()->position();
  d.y = 0;
  EXPECT_LT(glm::length(d), 2.6f) << "back 2 units from the first member standing";
  EXPECT_EQ(camera()->GetTargetIndex(), 1) << "and the camera follows the human again";
}

TEST_F(TeamSurvivalTest, AFallenMateComesBackWhileTheCameraStaysOnTheHuman) {
  StartTS();
  ASSERT_NO_FATAL_FAILURE(WaitQuiet(1));
  fighters::Player* mate = Mate(1);
  const float respawn = core::GameConfig::instance()->TeamSurvivalModeRespawnTime;
  play()->Die(mate, 4);
  mate->gameObject()->SetActive(false);
  EXPECT_EQ(camera()->GetTargetIndex(), 1);
  EXPECT_FALSE(Standing(mate));
  // The two holds bracket the respawn: still down 0.2 s before it is due, back 0.2 s after.
  Hold(respawn - 0.2f);
  EXPECT_FALSE(Standing(mate));
  EXPECT_FALSE(hud()->respawnInfoShown) << "a mate's countdown is not the human's";
  Hold(0.4f);
  EXPECT_TRUE(Standing(mate));
  EXPECT_TRUE(mate->gameObject()->activeSelf());
  // StartTS stopped this mate's AI, so a running move routine can only have been started by the
  // respawn.
  EXPECT_TRUE(scene.routines().IsRunning(mate->AIMoveCo)) << "a mate back on the floor fights again";
  EXPECT_EQ(camera()->GetTargetIndex(), 1);
}

TEST_F(TeamSurvivalTest, TheWholeSideDownEndsTheGameAndNobodyComesBackAfterwards) {
  StartTS();
  auto* m = mode();
  ASSERT_NO_FATAL_FAILURE(WaitQuiet(1));
  const int gold = user()->GetGold();
  const float respawn = core::GameConfig::instance()->TeamSurvivalModeRespawnTime;
  play()->Die(Mate(0), 4);
  // Staggers the falls: Mate(0) still has two thirds of its respawn time to go when the others
  // fall, so all three are down at once and its timer falls due after the end.
  Hold(respawn / 3);
  play()->Die(me(), 4);
  // Mate(0) is already down, so the camera goes to Mate(1), index 3.
  EXPECT_EQ(camera()->GetTargetIndex(), 3);
  EXPECT_FALSE(m->gameEnd);
  play()->Die(Mate(1), 4);
  EXPECT_TRUE(m->gameEnd);
  // The gold is paid at the decision itself, before the result is shown.
  EXPECT_EQ(user()->GetGold(), gold + 5);
  Seconds(3.1f);
  ASSERT_TRUE(hud()->resultShown);
  EXPECT_EQ(m->gameResult.currentWave, 1);
  EXPECT_EQ(m->gameResult.addExp, 5);
  // Longer than what is left of any member's respawn time, so each of them would have shown up by
  // now.
  Hold(respawn + 1);
  EXPECT_TRUE(m->myPlayerTeamList.empty()) << "a respawn due after the end brings nobody back";
}

TEST_F(TeamSurvivalTest, ClearingTheLastWaveEndsEarlyAndLeavingHidesTheMates) {
  StartToLobby();
  auto& list = tables()->teamSurvivalWaveList;
  // The entries to keep are copied out before clear() destroys them. The table must hold at least
  // two waves for std::next to stay in range.
  std::vector<std::pair<int, data::TableTeamSurvivalWaveInfo>> keep(list.begin(), std::next(list.begin(), 2));
  list.clear();
  for (auto& [k, v] : keep) list.Add(k, v);
  Start(GameMode::teamSurvival);
  // StartTS cannot be used here, as it would start the match before the table is cut, so its AI
  // stop is repeated.
  for (auto* p : mode()->TeamMembers())
    if (p != me()) p->StopAI();
  auto* m = mode();
  ASSERT_NO_FATAL_FAILURE(ClearWave(m, 1));
  play()->Die(Mate(0), 4);  // a respawn is running when the game ends
  ASSERT_NO_FATAL_FAILURE(ClearWave(m, 2));
  EXPECT_TRUE(m->gameEnd);
  // The end of the game drops the respawn of Mate(0) that was still running.
  EXPECT_TRUE(m->playerRespawnCo.empty());
  Seconds(3.1f);
  ASSERT_TRUE(hud()->resultShown);
  EXPECT_EQ(m->gameResult.currentWave, 2);
  // Copied before leaving, so that the mates can still be checked whatever EndGame does to the
  // mode's own lists.
  const auto members = m->TeamMembers();
  play()->EndGame();
  EXPECT_EQ(play()->enemyPoolList.size(), 30u);
  for (auto* p : members) {
    if (p == me()) continue;
    EXPECT_FALSE(p->gameObject()->activeSelf()) << "mates do not hop on in the lobby";
  }
  Seconds(35);
  EXPECT_FALSE(m->waveStart);
  EXPECT_TRUE(m->myPlayerTeamList.empty());
}

}  // namespace

namespace {

// The reverse order of the test above: the last wave is cleared first and the mate falls
// afterwards, so no respawn may even be started.
TEST_F(TeamSurvivalTest, AMateFallingAfterTheDecisionStartsNoRespawn) {
  StartToLobby();
  auto& list = tables()->teamSurvivalWaveList;
  std::vector<std::pair<int, data::TableTeamSurvivalWaveInfo>> keep(list.begin(), std::next(list.begin(), 1));
  list.clear();
  for (auto& [k, v] : keep) list.Add(k, v);
  Start(GameMode::teamSurvival);
  auto* m = mode();
  ASSERT_NO_FATAL_FAILURE(ClearWave(m, 1));
  ASSERT_TRUE(m->gameEnd);
  play()->Die(Mate(0), 4);
  EXPECT_TRUE(m->playerRespawnCo.empty());
  Seconds(31);
  EXPECT_FALSE(Standing(Mate(0))) << "nobody comes back over the result";
}

}  // namespace
