#include "items/Components.h"

#include "items/Item.h"
#include "items/ItemBox.h"
#include "items/ItemCollider.h"
#include "items/ItemtDefault.h"
#include "platform/scene/registry.h"

namespace items {

void RegisterComponents() {
  plat::RegisterComponent<Item>();
  plat::RegisterComponent<ItemBox>();
  plat::RegisterComponent<ItemCollider>();
  plat::RegisterComponent<ItemtDefault>();
}

}  // namespace items
