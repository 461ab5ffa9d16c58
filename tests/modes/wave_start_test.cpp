// How a wave mode's match opens on the real scene: the human's power gauge through the countdown
// before the first wave.
#include <gtest/gtest.h>

#include "match/WavePlayMode.h"
#include "ui/UIPlay.h"
#include "wave_scene.h"

namespace {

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
    EXPECT_LT(me()->atackGaugeTime, 0.05f);
    Seconds(1);
    EXPECT_GT(hud()->powerGauge, 0.2f) << "charging once there is someone to fight";
    play()->EndGame();
    ASSERT_TRUE(RunUntil([&] { return ui::UIManager::instance()->lobbyShown; }, 5));
  }
}

}  // namespace
