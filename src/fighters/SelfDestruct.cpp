/*
 * Start launches a routine that waits, then destroys the object it belongs to.
 */
#include "fighters/SelfDestruct.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"

namespace fighters {

void SelfDestruct::Serialize(plat::Fields& f) { f("selfdestruct_in", selfdestruct_in); }

void SelfDestruct::Start() {
  // Zero starts no routine, so this component then leaves the object alone.
  if (selfdestruct_in != 0) StartRoutine(DestroyLater(selfdestruct_in));
}

plat::Routine SelfDestruct::DestroyLater(float seconds) {
  co_await plat::WaitForSeconds{seconds};
  scene()->Destroy(gameObject());
}

}  // namespace fighters
