// The boxing glove: rests pulled back while held, punches forward on the next attack. Its volume
// pushes any fighter it touches, team mates included, with a spark where it lands.
#pragma once
#include "items/Item.h"

namespace items {

class ItemGlove : public Item {
  BRAWLER_COMPONENT(ItemGlove)
 public:
  ItemTraits Traits() const override { return {.hidesHand = true}; }
  float force = 0;
  float upforce = 0;

  void Serialize(plat::Fields& f) override {
    Item::Serialize(f);
    f("force", force)("upforce", upforce);
  }
  // Picked up: the punch clip runs backwards into the pulled-back pose.
  void OnEnable() override { PlayClip(-1); }
  void OnItemTrigger(plat::Collider* collider) override;
  float Attack(fighters::Player* owner) override { return PlayClip(1); }
};

}  // namespace items
