/*
 * Hands four gear component types to the registry; HeldHitItem, a base without BRAWLER_COMPONENT,
 * is not among them.
 */
#include "gear/Components.h"

#include "gear/Item.h"
#include "gear/ItemCollider.h"
#include "gear/ItemDefault.h"
#include "gear/ItemTally.h"
#include "platform/scene/registry.h"

namespace gear {

void RegisterComponents() {
  plat::RegisterComponent<Item>();
  plat::RegisterComponent<ItemCollider>();
  plat::RegisterComponent<ItemDefault>();
  plat::RegisterComponent<ItemTally>();
}

}  // namespace gear
