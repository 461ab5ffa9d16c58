// The engine and services of one headless game as the benches and the match simulator run it:
// in-memory settings, a fixed wall clock, local services writing under `dataDir`, the shipped
// assets and a physics world, with the game's components registered. The game scene itself is
// built by the caller (`app::BuildGameScene(scene())`).
#pragma once
#include <cstdint>
#include <filesystem>

#include "app/Components.h"
#include "app/GameSceneBuild.h"
#include "core/game_scene.h"
#include "platform/physics/physics.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/services/local_services.h"
#include "platform/services/wall_clock.h"
#include "platform/store/memory_settings_store.h"

namespace app {

class HeadlessEngine {
 public:
  HeadlessEngine(uint64_t seed, std::filesystem::path dataDir)
      : data_(std::move(dataDir)),
        local_(store_, clock_, data_),
        resources_(BRAWLER_ASSETS_DIR),
        scene_(seed),
        scope_(&scene_) {
    app::RegisterComponents();
    resources_.ReadAhead({"Prefabs", "Scenes"}, "Scenes/Game");  // parsed while the engine and the scene get ready
    scene_.SetServices(&local_.services());
    scene_.SetResources(&resources_);
    physics_.Attach(scene_);
  }
  HeadlessEngine(const HeadlessEngine&) = delete;
  HeadlessEngine& operator=(const HeadlessEngine&) = delete;

  plat::Scene& scene() { return scene_; }
  const plat::Scene& scene() const { return scene_; }
  plat::PhysicsWorld& physics() { return physics_; }
  plat::Resources& resources() { return resources_; }

 private:
  std::filesystem::path data_;
  plat::MemorySettingsStore store_;
  plat::FixedWallClock clock_;
  plat::LocalServices local_;
  plat::Resources resources_;
  plat::PhysicsWorld physics_;  // before the scene: it must outlive it
  plat::Scene scene_;
  core::GameSceneScope scope_;
};

}  // namespace app
