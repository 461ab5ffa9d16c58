// The palm item: the next attack sends a palm sliding the way the holder faces; the holder is
// free again at once.
#pragma once
#include <string>

#include "gear/Item.h"

namespace items {

class ItemPalm : public gear::Item {
  BRAWLER_COMPONENT(ItemPalm)
 public:
  gear::ItemTraits Traits() const override { return {.hidesHand = true, .ranged = true}; }
  std::string palm;  // the template of the sliding palm
  float velocity = 0;
  float height = 2;

  const std::string* LaunchedTemplate() const override { return &palm; }
  void Serialize(plat::Fields& f) override {
    gear::Item::Serialize(f);
    f("palm", palm)("velocity", velocity)("height", height);
  }
  float Attack(fighters::Player* owner) override;
};

}  // namespace items
