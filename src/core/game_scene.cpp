/*
 * Holds the current scene, without owning it, and the reset functions that ResetSingletons runs in
 * order of registration.
 */
#include "core/game_scene.h"

#include <vector>

namespace core {
namespace {
plat::Scene* g_scene = nullptr;
// A function-local static is built on first use, so registration works even during static
// initialisation.
std::vector<void (*)()>& Resets() {
  static std::vector<void (*)()> r;
  return r;
}
}  // namespace

plat::Scene* GameScene() { return g_scene; }
void SetGameScene(plat::Scene* scene) { g_scene = scene; }

void ResetSingletons() {
  for (auto* r : Resets()) r();
}

// A function already listed is not added again, so each runs once per reset.
void RegisterSingletonReset(void (*reset)()) {
  for (auto* r : Resets())
    if (r == reset) return;
  Resets().push_back(reset);
}

}  // namespace core
