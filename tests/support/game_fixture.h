// The real game scene built from the shipped assets, with a fixed frame time, a fake wall clock
// and scripted outside services. Scenario tests step frames on top of it.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <glm/glm.hpp>

#include "core/game_scene.h"
#include "platform/physics/physics.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/ui/input.h"
#include "support/fake_services.h"

namespace testing_support {

class GameFixture : public ::testing::Test {
 protected:
  // `assets`: the shipped assets, or a changed copy of them.
  explicit GameFixture(uint64_t seed = 1, const std::filesystem::path& assets = BRAWLER_ASSETS_DIR);
  ~GameFixture() override;

  // Builds the game scene (start-up begins on the first frame).
  void Build();
  void Frames(int n);
  void Seconds(float s);
  // Runs frames until `done` answers true or `limit` seconds of game time have passed.
  bool RunUntil(const std::function<bool()>& done, float limit = 30);
  // RunUntil, tapping through the popups that follow a result (the grade-up popup's NEXT, the
  // new-character popup's SKIP or NEXT) as a player does once their buttons show.
  bool RunPassingResultPopups(const std::function<bool()>& done, float limit = 30);
  // Builds the scene and runs until the lobby is shown.
  void StartToLobby();
  // A finger's press and release on a node that is on screen and not covered (the next frame
  // delivers it).
  void Tap(plat::GameObject* o);
  // A key's press and release, a frame each.
  void Key(plat::Key k);
  // The middle of an interface node, in screen pixels.
  static glm::vec2 Centre(plat::GameObject* o);
  // In a started last-one-standing match every other fighter goes out: the human wins, and the
  // result comes up.
  void WinMatch();
  // Plays on for `seconds` and folds in, every tenth of a second, each fighter's index, life and
  // exact place, then the match's next random draw: equal values mean the same play.
  uint64_t PlayFingerprint(float seconds);

  static constexpr float kFrame = 1.0f / 60.0f;
  fakes::FakeServices fake;
  plat::Resources resources;
  plat::PhysicsWorld physics;  // before the scene: it must outlive it
  plat::Scene scene;
  core::GameSceneScope scope;
  plat::GameObject* root = nullptr;
};

}  // namespace testing_support
