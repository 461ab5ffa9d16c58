/*
 * Holds the current scene, the manager mode and the list of reset functions that a GameSceneScope
 * runs at both its ends.
 */
#include "core/game_scene.h"

#include <vector>

namespace core {
namespace {
plat::Scene* g_scene = nullptr;
Managers g_managers = Managers::placed;
std::vector<void (*)()>& Resets() {
  static std::vector<void (*)()> r;
  return r;
}
}  // namespace

plat::Scene* GameScene() { return g_scene; }
void SetGameScene(plat::Scene* scene) { g_scene = scene; }
Managers ManagerBuilding() { return g_managers; }

GameSceneScope::GameSceneScope(plat::Scene* scene, Managers managers) {
  ResetSingletons();
  SetGameScene(scene);
  g_managers = managers;
}

GameSceneScope::~GameSceneScope() {
  ResetSingletons();
  SetGameScene(nullptr);
  g_managers = Managers::placed;
}

void ResetSingletons() {
  // The list itself is kept: singletons register through a static that runs once, so a dropped
  // entry would not come back.
  for (auto* r : Resets()) r();
}

void RegisterSingletonReset(void (*reset)()) {
  for (auto* r : Resets())
    if (r == reset) return;
  Resets().push_back(reset);
}

}  // namespace core
