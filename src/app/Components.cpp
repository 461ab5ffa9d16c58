/*
 * Chains the registration functions of the platform layer and the game's modules, platform first,
 * behind a single call.
 */
#include "app/Components.h"

#include "arena/Components.h"
#include "core/Components.h"
#include "data/Components.h"
#include "fighters/Components.h"
#include "flow/Components.h"
#include "gear/Components.h"
#include "items/Components.h"
#include "match/Components.h"
#include "platform/components.h"
#include "presentation/Components.h"
#include "services/Components.h"
#include "ui/Components.h"

namespace app {

void RegisterComponents() {
  // The initialiser runs on the first call only, and a thread arriving meanwhile waits for it, so
  // building several HeadlessEngines registers nothing twice.
  static const bool done = [] {
    plat::RegisterComponents();
    core::RegisterComponents();
    data::RegisterComponents();
    arena::RegisterComponents();
    gear::RegisterComponents();
    fighters::RegisterComponents();
    items::RegisterComponents();
    match::RegisterComponents();
    flow::RegisterComponents();
    presentation::RegisterComponents();
    services::RegisterComponents();
    ui::RegisterComponents();
    // Reached only if no registration threw; after a throw the next call starts the list again
    // from the top.
    return true;
  }();
  (void)done;
}

}  // namespace app
