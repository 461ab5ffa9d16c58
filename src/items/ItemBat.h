// The bat: held, its volume pushes every enemy it touches (a swing sweeps it round); the next
// attack swings it and puts it away when the swing ends. Team mates are safe from it.
#pragma once
#include "gear/Item.h"

namespace items {

class ItemBat : public gear::HeldHitItem {
  BRAWLER_COMPONENT(ItemBat)
 public:
  void OnItemTrigger(plat::Collider* collider) override;
};

}  // namespace items
