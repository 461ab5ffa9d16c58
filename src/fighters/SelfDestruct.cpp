#include "fighters/SelfDestruct.h"

#include "platform/game_object.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/template.h"

namespace fighters {

REGISTER_COMPONENT(SelfDestruct)

void SelfDestruct::Serialize(plat::Fields& f) { f("selfdestruct_in", selfdestruct_in); }

void SelfDestruct::Start() {
  if (selfdestruct_in != 0) StartRoutine(DestroyLater(selfdestruct_in));
}

plat::Routine SelfDestruct::DestroyLater(float seconds) {
  co_await plat::WaitForSeconds{seconds};
  scene()->Destroy(gameObject());
}

}  // namespace fighters
