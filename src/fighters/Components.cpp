/*
 * Registers the fighters' component types with the platform's registry, one unconditional call per
 * type. The types are passed as template arguments, so their headers are included above.
 */
#include "fighters/Components.h"

#include "fighters/Ball.h"
#include "fighters/CameraController.h"
#include "fighters/Character.h"
#include "fighters/CharacterAbilityTable.h"
#include "fighters/CharacterList.h"
#include "fighters/MobileInputController.h"
#include "fighters/MoveObject.h"
#include "fighters/PlayController.h"
#include "fighters/Player.h"
#include "fighters/RotateObject.h"
#include "fighters/SelfDestruct.h"
#include "fighters/TestController.h"
#include "platform/scene/registry.h"

namespace fighters {

void RegisterComponents() {
  plat::RegisterComponent<Ball>();
  plat::RegisterComponent<CameraController>();
  plat::RegisterComponent<Character>();
  plat::RegisterComponent<CharacterAbilityTable>();
  plat::RegisterComponent<CharacterList>();
  plat::RegisterComponent<MobileInputController>();
  plat::RegisterComponent<MoveObject>();
  // Has no header of its own: it is declared in PlayController.h, whose Awake adds it to the
  // button nodes that lack one.
  plat::RegisterComponent<ButtonPressRelay>();
  plat::RegisterComponent<PlayController>();
  plat::RegisterComponent<Player>();
  plat::RegisterComponent<RotateObject>();
  plat::RegisterComponent<SelfDestruct>();
  plat::RegisterComponent<TestController>();
}

}  // namespace fighters
