// Scenes for the arena tests: the real game scene on real physics (stages, match controller,
// in-match display, fighters from the pool), and a bare scene on real physics for cubes and
// props. Both capture error lines.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena/StageManager.h"
#include "core/game_scene.h"
#include "platform/scene/log.h"
#include "platform/physics/physics.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "support/fake_services.h"
#include "support/game_fixture.h"

namespace arena_test {

// Collects the error lines logged while it lives.
struct ErrorLines {
  std::vector<std::string> lines;
  ErrorLines() {
    plat::SetLogHook(
        [](plat::LogLevel level, std::string_view text, void* self) {
          if (level == plat::LogLevel::Error) static_cast<ErrorLines*>(self)->lines.emplace_back(text);
        },
        this);
  }
  ~ErrorLines() { plat::SetLogHook(nullptr, nullptr); }
  bool Has(std::string_view part) const {
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
};

class ArenaGame : public testing_support::GameFixture {
 protected:
  plat::PhysicsWorld world;
  ErrorLines errors;

  ArenaGame() { world.Attach(scene); }
  ~ArenaGame() override { world.Detach(); }

  arena::StageManager* sm() { return arena::StageManager::instance(); }

  // A stage built from a template written in the test, under the stage manager, reset.
  arena::Stage* StageFrom(const std::string& json) {
    plat::TemplateNode t{plat::Json::parse(json), "test stage"};
    plat::GameObject* o = scene.Instantiate(t, sm()->gameObject());
    EXPECT_NE(o, nullptr);
    auto* s = o ? o->GetComponent<arena::Stage>() : nullptr;
    if (s) s->Reset();
    return s;
  }
};

class BareScene : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  plat::PhysicsWorld world;  // outlives the scene
  fakes::FakeServices fake;
  plat::Resources resources{BRAWLER_ASSETS_DIR};
  plat::Scene scene{5};
  core::GameSceneScope scope{&scene};

  BareScene() {
    scene.SetServices(fake.get());
    scene.SetResources(&resources);
    world.Attach(scene);
  }
  ~BareScene() override { world.Detach(); }

  plat::GameObject* Build(const std::string& json) {
    plat::TemplateNode t{plat::Json::parse(json), "test"};
    return scene.Instantiate(t);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(kFrame);
  }
};

}  // namespace arena_test
