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

// How a missing manager is answered. The game's scene places every manager, so a missing one is
// an error (`placed`); a test, fuzz target or tool that builds only part of a scene makes the
// managers it touches on first use instead (`onDemand`), each on an object named after its type.
enum class Managers { placed, onDemand };
Managers ManagerBuilding();

// Sets the scene for a scope and resets the managers when it ends.
class GameSceneScope {
 public:
  explicit GameSceneScope(plat::Scene* scene, Managers managers = Managers::placed);
  ~GameSceneScope();
  GameSceneScope(const GameSceneScope&) = delete;
  GameSceneScope& operator=(const GameSceneScope&) = delete;
};

}  // namespace core
