/*
 * Registers this module's one component, GameManager, with the platform registry.
 */
#include "flow/Components.h"

#include "flow/GameManager.h"
#include "platform/scene/registry.h"

namespace flow {

void RegisterComponents() {
  plat::RegisterComponent<GameManager>();
}

}  // namespace flow
