// The one game scene of the run, which the managers' static accessors search.
#pragma once
#include "platform/scene/scene.h"
#include "platform/services/services.h"

namespace core {

plat::Scene* GameScene();
void SetGameScene(plat::Scene* scene);
// Forgets every manager instance and allows creation again; called when a scene is torn down
// (each test builds its own scene).
void ResetSingletons();
void RegisterSingletonReset(void (*reset)());

// Sets the scene for a scope and resets the managers when it ends.
class GameSceneScope {
 public:
  explicit GameSceneScope(plat::Scene* scene) { ResetSingletons(); SetGameScene(scene); }
  ~GameSceneScope() { ResetSingletons(); SetGameScene(nullptr); }
  GameSceneScope(const GameSceneScope&) = delete;
  GameSceneScope& operator=(const GameSceneScope&) = delete;
};

}  // namespace core
