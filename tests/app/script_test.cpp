// A tester's script played over the real game scene: one back-key step is one step back, in the
// lobby's popups and in a match, as the window's Escape key is.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "app/Script.h"
#include "app/StateDump.h"
#include "core/GameTypes.h"
#include "flow/GameManager.h"
#include "match/GamePlayManager.h"
#include "script_run.h"
#include "ui/UIManager.h"
#include "ui/UIPlay.h"

namespace {

TEST_F(ScriptRun, OneBackKeyIsOneStepBack) {
  StartToLobby();
  // A popup closes and nothing else opens.
  uim()->OnOpenPopupSetting();
  ASSERT_EQ(uim()->TopPopup(), uim()->Popup_Setting.get());
  Play("key tap back\nwait 0.5\n");
  EXPECT_EQ(uim()->TopPopup(), nullptr) << "the settings popup closed, and the exit prompt did not open";

  // On the bare lobby: the exit prompt, which the next one closes.
  Play("key tap back\nwait 0.5\n");
  EXPECT_EQ(uim()->TopPopup(), uim()->Popup_Exit.get());
  Play("key tap back\nwait 0.5\n");
  EXPECT_EQ(uim()->TopPopup(), nullptr);

  // In a match: paused, and it stays paused.
  flow::GameManager::instance()->StartGame(core::GameMode::normal);
  Play("wait until match 20\nwait 1\nkey tap back\nwait 1\n");
  EXPECT_TRUE(uim()->Play()->pausePopupShown());
  EXPECT_EQ(scene.time().timeScale, 0.0f);
  Play("key tap back\nwait 1\n");
  EXPECT_FALSE(uim()->Play()->pausePopupShown()) << "the next one goes on with the match";
  EXPECT_EQ(scene.time().timeScale, 1.0f);
}

TEST_F(ScriptRun, AScriptedPadPausesAMatchAndItsBadStepsAreRefused) {
  StartToLobby();
  flow::GameManager::instance()->StartGame(core::GameMode::normal);
  Play("wait until match 20\npad 1 plug\nwait 1\npad 1 stick 1 0\nwait 0.5\npad 1 tap start\nwait 0.5\n");
  EXPECT_TRUE(uim()->Play()->pausePopupShown());
  const auto dump = app::DumpState(scene);
  EXPECT_EQ(dump["input"]["pads"], nlohmann::ordered_json::array({1001}));
  int humans = 0;
  for (const auto& f : dump["match"]["fighters"])
    if (f["human"].get<bool>()) {
      ++humans;
      EXPECT_EQ(f["player"], 1);
    }
  EXPECT_EQ(humans, 1) << "the state marks the fighter a person plays";
  Play("pad 1 tap east\nwait 0.5\n");
  EXPECT_FALSE(uim()->Play()->pausePopupShown()) << "east is the back key: the match goes on";

  for (const char* bad : {"pad plug", "pad 0 plug", "pad 1", "pad 1 push south", "pad 1 tap select", "pad 1 stick 2 0",
                          "pad 1 stick 0", "pad 1 plug now"}) {
    std::string error;
    EXPECT_FALSE(app::ParseScript(bad, "t.script", &error)) << bad;
    EXPECT_NE(error.find("t.script line 1: pad"), std::string::npos) << error;
  }
  std::string error;
  auto script = app::ParseScript("pad 2 tap south\n", "t.script", &error);
  ASSERT_TRUE(script);
  app::ScriptPlayer player(std::move(*script), scene, nullptr, nullptr);
  player.BeforeFrame(kFrame);
  EXPECT_EQ(player.error(), "t.script line 1: pad 2 is not plugged in");
}

}  // namespace
