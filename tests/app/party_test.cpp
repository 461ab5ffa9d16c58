// Party play on one screen, driven as people play it: each human's steps in a script on their
// own device, to the match's result.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "app/Script.h"
#include "app/StateDump.h"
#include "core/GameConfig.h"
#include "core/GameTypes.h"
#include "core/Party.h"
#include "data/UserDataManager.h"
#include "fighters/CameraController.h"
#include "fighters/Player.h"
#include "fighters/PlayerShared.h"
#include "flow/GameManager.h"
#include "match/GamePlayManager.h"
#include "match/PlayModeDefault.h"
#include "match/PlayModeTeamSurvival.h"
#include "platform/scene/routine_scheduler.h"
#include "platform/ui/ui_widgets.h"
#include "script_run.h"
#include "ui/UIMain.h"
#include "ui/UIPartyJoin.h"
#include "ui/UIPlay.h"

namespace {

using core::Party;
using core::PartyKind;

struct PartyRun : ScriptRun {
  match::GamePlayManager* play() { return match::GamePlayManager::instance(); }
  // The party is set between reaching the lobby and StartGame, so the managers exist and the match
  // begins with its humans known.
  void StartParty(int humans, PartyKind kind, core::GameMode mode) {
    StartToLobby();
    play()->SetParty(Party::Default(humans, kind));
    flow::GameManager::instance()->StartGame(mode);
  }
  // Every living human's fighter is on screen.
  bool HumansInView() {
    // Humans who are missing, dead or already below the stage (y under 0) are skipped, so the
    // answer is also true when nobody is left to check. The others must be in front of the camera
    // (z above 0) and strictly inside the viewport: x 0.5 passes, x 1.02 does not.
    plat::Camera* cam = play()->GetCamera();
    for (int n = 1; n <= play()->HumanCount(); ++n) {
      const fighters::Player* h = play()->GetHuman(n);
      if (!h || h->isDie || h->gameObject()->position().y < 0) continue;
      const glm::vec3 vp = cam->WorldToViewportPoint(h->gameObject()->position());
      if (!(vp.z > 0 && vp.x > 0 && vp.x < 1 && vp.y > 0 && vp.y < 1)) return false;
    }
    return true;
  }
};

TEST_F(PartyRun, TwoPlayersOnTheKeyboardPlayTheirMatchToItsResult) {
  StartParty(2, PartyKind::humansOnly, core::GameMode::normal);
  auto* user = data::UserDataManager::instance();
  // Taken before the match so that the payment can be checked as a difference.
  const int goldBefore = user->GetGold();
  const int gamesBefore = user->GetGameCount();
  Play("wait until match 20\nwait 1\n");
  ASSERT_EQ(play()->playerActiveList.size(), 2u) << "two humans and no computer fighter";
  EXPECT_FALSE(fighters::player_detail::BeginnerGames()) << "a fresh profile's beginner help is off in a party";
  // Player 2 (the arrows) charges and walks off one way, player 1 (W A S D) the other.
  Play(
      "as 2: key down attack\nas 2: key down Left\nas 1: key down Right\nwait 0.6\n"
      "as 2: key up attack\nas 1: key up Right\nwait 0.2\n");
  // Checked while the two are moving apart: player 2's Left is still held, since the script above
  // releases only attack and Right.
  EXPECT_TRUE(HumansInView()) << "the camera keeps both humans in view";
  // The dump marks both humans with their numbers.
  std::set<int> marked;
  // A fighter's "player" number is read only when it is marked human. The set also shows that no
  // third number turns up.
  const auto dump = app::DumpState(scene);
  for (const auto& f : dump["match"]["fighters"])
    if (f["human"].get<bool>()) marked.insert(f["player"].get<int>());
  EXPECT_EQ(marked, (std::set<int>{1, 2}));
  // Left stays down until the result, which is what carries player 2 off the stage; it is released
  // only afterwards.
  Play("wait until result 40\nas 2: key up Left\n", 45);

  auto* mode = dynamic_cast<match::PlayModeDefault*>(play()->GetCurrentPlayMode());
  // The cast gives null for any other mode, and the test stops here instead of reading through it.
  ASSERT_NE(mode, nullptr);
  const auto& ranks = mode->gameResult.partyRanks;
  ASSERT_EQ(ranks.size(), 2u);
  EXPECT_EQ(ranks[0], std::make_pair(1, 1)) << "player 1 is the last one standing";
  EXPECT_EQ(ranks[1], std::make_pair(2, 2)) << "player 2 walked off";
  EXPECT_EQ(mode->gameResult.myRank, 1);
  // This list runs opposite to the ranks above: player 2, out first, is at index 0 and the winner
  // at index 1.
  ASSERT_EQ(mode->gameResult.resultList.size(), 2u) << "both listed, first out first";
  EXPECT_EQ(mode->gameResult.resultList[0].partyPlayer, 2);
  EXPECT_EQ(mode->gameResult.resultList[1].partyPlayer, 1);
  // Player 1's profile is paid once, by the single-player rules for rank 1.
  EXPECT_EQ(user->GetGold(), goldBefore + core::GameConfig::instance()->GameResultReward[0].gold);
  // One game is counted, although two humans played it.
  EXPECT_EQ(user->GetGameCount(), gamesBefore + 1);
}

TEST_F(PartyRun, ThreePlayersHoldTeamSurvivalTogetherToItsEnd) {
  StartParty(3, PartyKind::coop, core::GameMode::teamSurvival);
  auto* user = data::UserDataManager::instance();
  const int goldBefore = user->GetGold();
  // The keyboard serves players 1 and 2, so player 3 needs a pad plugged in before their steps can
  // steer.
  Play("wait until match 20\nas 3: pad plug\nwait 1\n");
  auto* mode = dynamic_cast<match::PlayModeTeamSurvival*>(play()->GetCurrentPlayMode());
  ASSERT_NE(mode, nullptr);
  // The humans took both team mates' places: the side is the three of them.
  ASSERT_EQ(mode->TeamMembers().size(), 3u);
  // Party numbers start at 1, so GetHuman(1) to GetHuman(3) cover the side.
  for (int n = 1; n <= 3; ++n) {
    const fighters::Player* h = play()->GetHuman(n);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->humanNumber, n);
    EXPECT_EQ(h->team, 0);
    EXPECT_TRUE(play()->HumanSteered(h));
  }
  // All three walk off the stage within the respawn time: the side is down at once.
  Play("as 1: key down Left\nas 2: key down Left\nas 3: pad stick -1 0\nwait until result 60\n", 65);
  EXPECT_TRUE(uim()->Play()->resultShown);
  // One reward for the whole side: with three humans the profile gains 5, not 15.
  EXPECT_EQ(mode->gameResult.getGold, 5);
  EXPECT_EQ(user->GetGold(), goldBefore + 5) << "the fixed reward, paid once, to player 1's profile";
}

TEST_F(PartyRun, ACoopPlayerWhoFellComesBackUnderTheirOwnControl) {
  StartParty(2, PartyKind::coop, core::GameMode::teamSurvival);
  Play("wait until match 20\nwait 0.5\nas 2: key down Left\n");
  // The same pointer is used through the fall and the return, so the test expects the fighter to
  // be revived, not replaced.
  fighters::Player* guest = play()->GetHuman(2);
  ASSERT_NE(guest, nullptr);
  ASSERT_TRUE(RunUntil([&] { return guest->isDie; }, 20)) << "player 2 walked off";
  // Released before the respawn, or the returning fighter would walk straight off again.
  Play("as 2: key up Left\n");
  // Read from the configuration so that a retuned respawn time does not break the test; the wait
  // adds 5 seconds of slack.
  const float respawn = core::GameConfig::instance()->TeamSurvivalModeRespawnTime;
  ASSERT_TRUE(RunUntil([&] { return !guest->isDie && guest->isReady; }, respawn + 5)) << "back after the respawn time";
  EXPECT_FALSE(scene.routines().IsRunning(guest->AIMoveCo)) << "no computer control took player 2's fighter";
  // And their keys steer it again.
  const glm::vec3 before = guest->gameObject()->position();
  Play("as 2: key down Right\nwait 1\nas 2: key up Right\n");
  EXPECT_GT(glm::distance(guest->gameObject()->position(), before), 1.0f);
}

TEST_F(PartyRun, APauseBelongsToWhoeverPressedItAndAPulledPadNamesItsPlayer) {
  StartParty(4, PartyKind::withComputers, core::GameMode::normal);
  // Both pads are plugged in before player 3 presses start, so that player 4 has a working device
  // with which to try ending the pause.
  Play("wait until match 20\nas 3: pad plug\nas 4: pad plug\nwait 0.5\nas 3: pad tap start\nwait 0.5\n");
  ui::UIPlay* hud = uim()->Play();
  ASSERT_TRUE(hud->pausePopupShown());
  EXPECT_EQ(play()->pausedBy, 3);
  Play("as 4: pad tap start\nwait 0.5\n");
  EXPECT_TRUE(hud->pausePopupShown()) << "player 4's start does not end player 3's pause";
  Play("as 3: pad tap start\nwait 0.5\n");
  EXPECT_FALSE(hud->pausePopupShown());
  // Play is running again at this point, so the popup checked next can only come from the
  // unplugging.
  Play("as 4: pad unplug\nwait 0.5\n");
  ASSERT_TRUE(hud->pausePopupShown());
  EXPECT_EQ(hud->pauseHint->text, "Player 4's controller was unplugged");
  // -1 means no pad. The seat itself stays in the party, so player 4 can take it up again.
  EXPECT_EQ(play()->party.Seat(4)->pad, -1) << "the seat waits for a pad again";
  // Plugged in again, the pad is player 4's once more and their start goes on.
  Play("as 4: pad plug\nwait 0.5\nas 4: pad tap start\nwait 0.5\n");
  EXPECT_FALSE(hud->pausePopupShown());
}

TEST_F(PartyRun, APlayersStepsAreRefusedWhenTheyNameNoPlayerOrNoSuchControl) {
  // Each step breaks one rule: a player number outside 1 to 4 (5 and 0), a missing colon, a
  // control that is not a player's own (tap, Tab), an unknown action (push), a number written as a
  // word.
  for (const char* bad : {"as 5: key down Left", "as 2 key down Left", "as 0: key down Left", "as 2: tap 1 1",
                          "as 2: key down Tab", "as 2: key push Left", "as two: key down Left"}) {
    std::string error;
    // Parsing alone must refuse them; no scene has been started yet.
    EXPECT_FALSE(app::ParseScript(bad, "bad.script", &error)) << bad;
    EXPECT_NE(error.find("bad.script line 1"), std::string::npos) << error;
  }
  // A player missing from the match is named when the step runs.
  StartToLobby();
  // Started without a party, so the match has one human. Player 2 is a valid number to the parser
  // and is missed only when the step runs.
  flow::GameManager::instance()->StartGame(core::GameMode::normal);
  std::string error;
  auto script = app::ParseScript("wait until match 20\nas 2: key down Left\n", "run.script", &error);
  ASSERT_TRUE(script) << error;
  app::ScriptPlayer player(std::move(*script), scene, nullptr, nullptr);
  // Each step is fed in before the frame that should see it. The cap of 3000 frames keeps a script
  // that never finishes from hanging the test.
  for (int i = 0; i < 3000 && !player.finished(); ++i) {
    player.BeforeFrame(kFrame);
    Frames(1);
  }
  EXPECT_NE(player.error().find("no player 2"), std::string::npos) << player.error();
}

TEST_F(PartyRun, PlayersJoinWithTheirOwnButtonsPickACharacterAndTheHostStarts) {
  // (The mouse's start with computer fighters is the next test's.)
  StartToLobby();
  ui::UIMain* lobby = uim()->Main();
  ASSERT_TRUE(lobby->partyButton->gameObject()->activeInHierarchy()) << "the desktop offers PARTY";
  // Space joins the first player, then the start is pressed with that one seat taken; the popup
  // has to stay open.
  Play("press PARTY\nwait 0.3\nkey tap Space\nwait 0.2\npress UI/Lobby/PartyJoin/StartWithComputers\nwait 0.3\n");
  auto* join = lobby->partyJoin->GetComponent<ui::UIPartyJoin>();
  ASSERT_EQ(uim()->TopPopup(), lobby->partyJoin.get());
  EXPECT_FALSE(play()->IsGameStart()) << "one player is no party";
  // The arrows' player and a pad join; the pad's player picks the next owned character.
  data::UserDataManager::instance()->UnlockCharacter(2);
  Play(
      "key tap Enter\nwait 0.2\npad 1 plug\nwait 0.2\npad 1 tap south\nwait 0.2\npad 1 tap right\nwait 0.2\n"
      "key tap Enter\nwait 0.2\n");
  // Space, Enter and the pad make three seats; the second Enter comes from a device that has
  // already joined and must add none.
  ASSERT_EQ(join->seats.size(), 3u) << "a device joins once";
  EXPECT_EQ(join->seats[1].device, core::PartyDevice::keysRight);
  EXPECT_EQ(join->seats[2].device, core::PartyDevice::pad);
  const std::vector<int> owned = ui::UIPartyJoin::OwnedCharacters();
  ASSERT_GE(owned.size(), 2u);
  EXPECT_EQ(join->seats[2].character, owned[1]);
  // Without a pointer the host (W A S D) chooses the second match and starts it with Space.
  Play("key tap S\nwait 0.2\nkey tap Space\nwait until match 10\nwait 0.5\n");
  ASSERT_TRUE(play()->InParty());
  EXPECT_EQ(play()->party.kind, core::PartyKind::humansOnly);
  EXPECT_EQ(play()->HumanCount(), 3);
  EXPECT_EQ(play()->playerActiveList.size(), 3u) << "three humans and no computer fighter";
  EXPECT_EQ(play()->GetHuman(3)->humanNumber, 3);
  // The script's pad 1 is known to the seat by the id 1001.
  EXPECT_EQ(play()->party.Seat(3)->pad, 1001) << "player 3 holds the pad that joined";
}

TEST_F(PartyRun, TheMouseStartsLastOneStandingWithComputerFighters) {
  StartToLobby();
  // Both keyboard players join, but the fresh profile has not reached the grade co-op needs, so
  // this press is refused with a hint.
  Play("press PARTY\nwait 0.3\nkey tap Space\nkey tap Enter\nwait 0.2\npress UI/Lobby/PartyJoin/StartCoop\nwait 0.3\n");
  auto* join = uim()->Main()->partyJoin->GetComponent<ui::UIPartyJoin>();
  EXPECT_FALSE(play()->IsGameStart()) << "co-op waits for team survival to open";
  EXPECT_NE(join->hint->text.find("grade 5"), std::string::npos) << join->hint->text;
  EXPECT_FALSE(play()->InParty()) << "a refused start leaves no party behind";
  // The popup and its two seats survive the refusal, so nobody joins again before this start.
  Play("press UI/Lobby/PartyJoin/StartWithComputers\nwait until match 10\n");
  EXPECT_EQ(play()->party.kind, core::PartyKind::withComputers);
  EXPECT_EQ(play()->playerActiveList.size(), 10u) << "two humans and eight computer fighters";
}

TEST_F(PartyRun, TheSteeringHintSpeaksOfTheDevicesInUse) {
  StartToLobby();
  auto hintText = [&] { return uim()->Play()->tutorial->GetComponentInChildren<plat::Text>(true)->text; };
  // Copies the hint while the match is still running, then ends it and waits for the lobby, so
  // that the next StartGame begins from the same place.
  auto playAndLeave = [&] {
    Play("wait until match 20\nwait 0.2\n");
    std::string words = hintText();
    play()->EndGame();
    Play("wait until lobby 20\n");
    return words;
  };
  flow::GameManager::instance()->StartGame(core::GameMode::normal);
  const std::string touch = playAndLeave();
  EXPECT_NE(touch.find("DRAG"), std::string::npos) << touch;
  Play("pad 1 plug\nwait 0.2\n");
  flow::GameManager::instance()->StartGame(core::GameMode::normal);
  EXPECT_EQ(playAndLeave(), ui::UIPlay::kTutorialPadText);
  // The pad plugged in above is still there, so this also shows that the party's words take
  // precedence over the pad's.
  play()->SetParty(Party::Default(2, PartyKind::withComputers));
  flow::GameManager::instance()->StartGame(core::GameMode::normal);
  EXPECT_EQ(playAndLeave(), ui::UIPlay::kTutorialPartyText);
}

// Needs no scene: the controller is created bare, its distances are set by hand, and GroupPlace
// gets the positions directly.
TEST(PartyCamera, TheGroupCameraFollowsTheMiddleAndPullsBackWithinItsLimit) {
  fighters::CameraController cam;
  cam.xDistance = 0;
  cam.yDistance = 9;
  cam.zDistance = -11;
  const glm::vec3 offset(0, 9, -11);
  struct Case {
    std::vector<glm::vec3> living;
    glm::vec3 middle;
    float pull;
  };
  // The middle lies on the ground whatever the heights: (4, 1, 2) counts as (4, 0, 2), and with
  // pull 1 the camera stands at (4, 9, -9). The pull grows with the farthest distance from the
  // middle, 5 in the second case, not the 10 between the two. Its rate and limit come from the
  // camera, so retuning them keeps the cases valid as long as a spread of 60 still reaches the
  // limit.
  const Case cases[] = {
      {{{4, 1, 2}}, {4, 0, 2}, 1},                                         // one: as a single follow
      {{{-5, 0, 0}, {5, 2, 0}}, {0, 0, 0}, 1 + 5 * cam.groupPullPerUnit},  // spread 5 from the middle
      {{{-60, 0, 0}, {60, 0, 0}}, {0, 0, 0}, cam.groupPullMax},            // far apart: the limit
  };
  for (const Case& c : cases) {
    const glm::vec3 at = cam.GroupPlace(c.living);
    const glm::vec3 want = c.middle + offset * c.pull;
    EXPECT_NEAR(glm::distance(at, want), 0, 1e-4f) << c.living.size() << " at " << c.living.front().x;
  }
}

}  // namespace
