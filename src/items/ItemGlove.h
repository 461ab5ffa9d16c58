// The boxing glove: rests pulled back while held, punches forward on the next attack. Its volume
// pushes any fighter it touches, team mates included, with a spark where it lands.
#pragma once
#include "gear/Item.h"

namespace items {

class ItemGlove : public gear::HeldHitItem {
  BRAWLER_COMPONENT(ItemGlove)
 public:
  // Picked up: the punch clip runs backwards into the pulled-back pose.
  void OnEnable() override { PlayClip(-1); }
  void OnItemTrigger(plat::Collider* collider) override;
};

}  // namespace items
