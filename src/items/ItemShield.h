// The shield: while it is the item in hand every push on the holder is refused; it goes after
// its duration. A fighter that comes back into a match gets it at once.
#pragma once
#include "gear/Item.h"

namespace items {

class ItemShield : public gear::Item {
  BRAWLER_COMPONENT(ItemShield)
 public:
  gear::ItemTraits Traits() const override { return {.use = gear::ItemUse::runsItself}; }
  float duration = 0;

  void Serialize(plat::Fields& f) override {
    gear::Item::Serialize(f);
    f("duration", duration);
  }
  // The timer runs on the shield: replacing the shield (deactivating it) ends it.
  void Run(fighters::Player* owner, std::function<void()> finish) override;

 private:
  std::function<void()> finish;  // the holder's, called when the time is up
};

}  // namespace items
