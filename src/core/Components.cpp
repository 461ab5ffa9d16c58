/*
 * Hands the core layer's component types to the platform's registry; a new core component needs
 * its own line here.
 */
#include "core/Components.h"

#include "core/GameConfig.h"
#include "core/TimeManager.h"
#include "core/UIMessage.h"
#include "platform/scene/registry.h"

namespace core {

void RegisterComponents() {
  plat::RegisterComponent<GameConfig>();
  plat::RegisterComponent<TimeManager>();
  plat::RegisterComponent<UIMessageProcess>();
}

}  // namespace core
