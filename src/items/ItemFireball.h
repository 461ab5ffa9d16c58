// The fireball: the next attack throws a bouncing fireball the way the holder faces.
#pragma once
#include <string>

#include "gear/Item.h"

namespace items {

class ItemFireball : public gear::Item {
  BRAWLER_COMPONENT(ItemFireball)
 public:
  gear::ItemTraits Traits() const override { return {.hidesHand = true, .ranged = true}; }
  std::string fireball;  // the template of the ball
  float force = 0;
  float upforce = 0;
  float velocity = 0;
  float height = 2;

  const std::string* LaunchedTemplate() const override { return &fireball; }
  void Serialize(plat::Fields& f) override {
    gear::Item::Serialize(f);
    f("fireball", fireball)("force", force)("upforce", upforce)("velocity", velocity)("height", height);
  }
  float Attack(fighters::Player* owner) override;
};

}  // namespace items
