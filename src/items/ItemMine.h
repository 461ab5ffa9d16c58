// The mine load: each hop of the holder lays one mine at its feet; the hand empties with the
// last of the load.
#pragma once
#include <string>

#include "gear/Item.h"

namespace items {

class ItemMine : public gear::Item {
  BRAWLER_COMPONENT(ItemMine)
 public:
  gear::ItemTraits Traits() const override { return {.use = gear::ItemUse::laidOnHops, .ranged = true}; }
  float force = 0;
  float upforce = 0;
  float amount = 1;  // mines per pickup
  std::string mine;  // the template of a laid mine
  int currentAmount = 0;

  const std::string* LaunchedTemplate() const override { return &mine; }
  void Serialize(plat::Fields& f) override {
    gear::Item::Serialize(f);
    f("force", force)("upforce", upforce)("amount", amount)("mine", mine);
  }
  void OnEnable() override { currentAmount = 0; }
  // Lays a mine under the holder; answers true when that was the last of the load (the mine
  // item is put away and the hand empties).
  bool InstallMine() override;
};

}  // namespace items
