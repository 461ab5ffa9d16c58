/*
 * Enters the arena's component classes in the platform's component registry through one call; a
 * new arena component that is to be registered needs its own line there.
 */
#include "arena/Components.h"

#include "arena/Cube.h"
#include "arena/Stage.h"
#include "arena/StageManager.h"
#include "arena/StageModeStage.h"
#include "arena/StageObjectTower.h"
#include "arena/StageTowerDefence.h"
#include "platform/scene/registry.h"

namespace arena {

void RegisterComponents() {
  plat::RegisterComponent<Cube>();
  plat::RegisterComponent<Stage>();
  plat::RegisterComponent<StageManager>();
  plat::RegisterComponent<StageModeStage>();
  plat::RegisterComponent<StageObjectTower>();
  plat::RegisterComponent<StageTowerDefence>();
}

}  // namespace arena
