/*
 * Lists the item box, the held items and the objects they launch or lay for the component
 * registry, one call per type. A launched or laid object, such as Missile or Mine, is a component
 * of its own beside the item that sends it out, so both have a line here. A new type that
 * templates are to name needs its include and its line too.
 */
#include "items/Components.h"

#include "items/FireBall.h"
#include "items/ItemBat.h"
#include "items/ItemBoomerang.h"
#include "items/ItemBox.h"
#include "items/ItemFireball.h"
#include "items/ItemGlove.h"
#include "items/ItemJump.h"
#include "items/ItemMine.h"
#include "items/ItemMissile.h"
#include "items/ItemPalm.h"
#include "items/ItemRocket.h"
#include "items/ItemShield.h"
#include "items/ItemWing.h"
#include "items/Mine.h"
#include "items/Missile.h"
#include "items/Palm.h"
#include "platform/scene/registry.h"

namespace items {

void RegisterComponents() {
  plat::RegisterComponent<ItemBox>();
  plat::RegisterComponent<ItemBat>();
  plat::RegisterComponent<ItemGlove>();
  plat::RegisterComponent<ItemPalm>();
  plat::RegisterComponent<Palm>();
  plat::RegisterComponent<ItemWing>();
  plat::RegisterComponent<ItemShield>();
  plat::RegisterComponent<ItemJump>();
  plat::RegisterComponent<ItemMissile>();
  plat::RegisterComponent<Missile>();
  plat::RegisterComponent<ItemFireball>();
  plat::RegisterComponent<FireBall>();
  plat::RegisterComponent<ItemBoomerang>();
  plat::RegisterComponent<ItemRocket>();
  plat::RegisterComponent<ItemMine>();
  plat::RegisterComponent<Mine>();
}

}  // namespace items
