// A tester's script played over the real game scene, between its frames.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "app/Script.h"
#include "support/game_fixture.h"
#include "ui/UIManager.h"

struct ScriptRun : testing_support::GameFixture {
  explicit ScriptRun(uint64_t seed = 1) : GameFixture(seed) {}
  ui::UIManager* uim() { return ui::UIManager::instance(); }
  // Plays the script's steps between frames until it ends (or `limit` seconds pass).
  void Play(const std::string& text, float limit = 30) {
    std::string error;
    std::optional<app::Script> script = app::ParseScript(text, "test.script", &error);
    ASSERT_TRUE(script) << error;
    app::ScriptPlayer player(std::move(*script), scene, nullptr, nullptr);
    for (float t = 0; !player.finished() && t < limit; t += kFrame) {
      player.BeforeFrame(kFrame);
      Frames(1);
    }
    EXPECT_FALSE(player.failed()) << player.error();
    EXPECT_TRUE(player.finished());
  }
};
