// The wing: for its duration the holder's falls keep only part of the height they would lose,
// so it floats down; a second pickup while it is on starts the time again.
#pragma once
#include "gear/Item.h"

namespace items {

class ItemWing : public gear::Item {
  BRAWLER_COMPONENT(ItemWing)
 public:
  gear::ItemTraits Traits() const override { return {.use = gear::ItemUse::runsItself}; }
  float dropSpeedDown = 1;  // share of a fall's height kept (below 1 slows it)
  float duration = 0;
  std::function<void()> finish;
  float item_dropSpeedTime = 0;  // seconds left

  void Serialize(plat::Fields& f) override {
    gear::Item::Serialize(f);
    f("dropSpeedDown", dropSpeedDown)("duration", duration);
  }
  void Run(fighters::Player* owner, std::function<void()> done) override;
  void Update() override;
  float DropSpeedDown() const override { return dropSpeedDown; }
  float GetDropSpeed(fighters::Player*) const { return dropSpeedDown; }
};

}  // namespace items
