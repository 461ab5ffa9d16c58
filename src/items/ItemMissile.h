// The missile launcher: the next attack launches a missile the way the holder faces.
#pragma once
#include <string>

#include "gear/Item.h"

namespace items {

class ItemMissile : public gear::Item {
  BRAWLER_COMPONENT(ItemMissile)
 public:
  gear::ItemTraits Traits() const override { return {.hidesHand = true, .ranged = true}; }
  std::string missile;  // the template of the flying missile
  float force = 0;
  float upforce = 0;
  float velocity = 0;
  float height = 2;

  const std::string* LaunchedTemplate() const override { return &missile; }
  void Serialize(plat::Fields& f) override {
    gear::Item::Serialize(f);
    f("missile", missile)("force", force)("upforce", upforce)("velocity", velocity)("height", height);
  }
  float Attack(fighters::Player* owner) override;
};

}  // namespace items
