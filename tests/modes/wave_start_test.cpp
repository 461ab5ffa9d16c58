// How a match opens on the real scene: the human's power gauge through the countdown before the
// first wave, and the names and looks of the fighters it meets.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "fighters/Character.h"
#include "match/WavePlayMode.h"
#include "support/borrowed_ui.h"
#include "ui/UIPlay.h"
#include "ui/UIPlayerInfo.h"
#include "wave_scene.h"

namespace {

using testing_support::LabelOf;

using core::GameMode;

struct WaveStart : modes_test::WaveScene {
  match::WavePlayMode* Wave(GameMode m) { return ModeOf<match::WavePlayMode>(m); }
};

// The countdown runs on an empty floor: the gauge stays empty, and charges once the wave is on.
TEST_F(WaveStart, TheGaugeIsEmptyWhenTheFirstWaveComes) {
  StartToLobby();
  for (GameMode m : {GameMode::stage, GameMode::towerDefence, GameMode::teamSurvival}) {
    SCOPED_TRACE(core::GameModeName(m));
    Start(m);
    auto* mode = Wave(m);
    ASSERT_TRUE(mode->WaveCountdown());
    ASSERT_TRUE(RunUntil([&] { return mode->waveStart && !mode->WaveCountdown(); }, 10));
    EXPECT_LT(hud()->powerGauge, 0.02f) << "not charged through the countdown";
    EXPECT_LT(me()->attackGaugeTime, 0.05f);
    Seconds(1);
    EXPECT_GT(hud()->powerGauge, 0.2f) << "charging once there is someone to fight";
    play()->EndGame();
    ASSERT_TRUE(RunUntil([&] { return ui::UIManager::instance()->lobbyShown; }, 5));
  }
}

// In every mode each fighter the human meets (opponents, wave enemies, team mates) carries a
// nickname of its own, and none of them is dressed in the human's own skin.
TEST_F(WaveStart, EveryFighterHasANameOfItsOwnAndNoneWearsTheHumansSkin) {
  StartToLobby();
  user()->userData.nickName = "Tester";
  const std::string ownSkin = tables()->GetCharacterInfo(user()->GetSelectCharacter())->Prefab;
  int others = 0;
  for (int round = 0; round < 2; ++round)
    for (GameMode m : {GameMode::normal, GameMode::stage, GameMode::towerDefence, GameMode::teamSurvival}) {
      SCOPED_TRACE(core::GameModeName(m));
      Start(m);
      if (m != GameMode::normal) {
        auto* mode = Wave(m);
        ASSERT_TRUE(RunUntil([&] { return mode->waveStart && !mode->WaveCountdown(); }, 10));
      }
      std::set<std::string> names;
      for (fighters::Player* p : play()->playerActiveList) {
        const std::string& name = p->GetPlayerInfo().userName;
        EXPECT_FALSE(name.empty()) << "fighter " << p->playerIndex;
        EXPECT_TRUE(names.insert(name).second) << name << " twice";
        ASSERT_NE(p->playerInfoUI.get(), nullptr);
        EXPECT_EQ(LabelOf(p)->userName, name);
        if (p == me()) continue;
        ++others;
        ASSERT_NE(p->character.get(), nullptr);
        EXPECT_NE("Prefabs/Character/" + p->character->gameObject()->name, ownSkin) << name;
      }
      EXPECT_TRUE(names.count("Tester")) << "the human under the profile's name";
      play()->EndGame();
      ASSERT_TRUE(RunUntil([&] { return ui::UIManager::instance()->lobbyShown; }, 5));
    }
  EXPECT_GE(others, 20) << "enough fighters met for a repeated name or skin to show";
}

}  // namespace
