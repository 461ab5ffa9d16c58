// The bat: held, its volume pushes every enemy it touches (a swing sweeps it round); the next
// attack swings it and puts it away when the swing ends. Team mates are safe from it.
#pragma once
#include "items/Item.h"

namespace items {

class ItemBat : public Item {
  BRAWLER_COMPONENT(ItemBat)
 public:
  ItemTraits Traits() const override { return {.hidesHand = true}; }
  float force = 0;
  float upforce = 0;

  void Serialize(plat::Fields& f) override {
    Item::Serialize(f);
    f("force", force)("upforce", upforce);
  }
  void OnItemTrigger(plat::Collider* collider) override;
  // Plays the swing; the fighter stays locked for its length.
  float Attack(fighters::Player* owner) override { return PlayClip(1); }
};

}  // namespace items
