// A bare scene on real physics with scripted outside services and the shipped assets, for tests
// that build only the objects they need (a floor, a few fighters, a cube) instead of the whole
// game scene.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/game_scene.h"
#include "platform/physics/physics.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"
#include "support/fake_services.h"

namespace testing_support {

class BareScene : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit BareScene(uint64_t seed = 5) : scene(seed), scope(&scene, core::Managers::onDemand) {
    scene.SetServices(fake.get());
    scene.SetResources(&resources);
    world.Attach(scene);
  }
  ~BareScene() override { world.Detach(); }

  // An object tree from a template written in the test.
  plat::GameObject* Build(const std::string& json) {
    plat::TemplateNode t{plat::Json::parse(json), "test"};
    return scene.Instantiate(t);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(kFrame);
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
  float Now() const { return static_cast<float>(scene.time().realtimeSinceStartup); }

  plat::PhysicsWorld world;  // outlives the scene
  fakes::FakeServices fake;
  plat::Resources resources{BRAWLER_ASSETS_DIR};
  plat::Scene scene;
  core::GameSceneScope scope;
};

}  // namespace testing_support
