// The jump item: picked up, it throws the holder high into the air at once and is gone.
#pragma once
#include "gear/Item.h"

namespace items {

class ItemJump : public gear::Item {
  BRAWLER_COMPONENT(ItemJump)
 public:
  gear::ItemTraits Traits() const override { return {.use = gear::ItemUse::runsItself}; }
  float power = 0;  // the upward force

  void Serialize(plat::Fields& f) override {
    gear::Item::Serialize(f);
    f("power", power);
  }
  // Pushes the holder up and empties its hand; `finish` is not needed.
  void Run(fighters::Player* owner, std::function<void()> finish) override;
};

}  // namespace items
