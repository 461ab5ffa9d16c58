// The rocket: the holder rides it at a fixed height for its duration, steered by the stick and
// slowing when left alone; meanwhile it cannot attack, others' bodies do not bump it, its own
// bumps hit harder, and the rocket's volume pushes every enemy it touches.
#pragma once
#include "gear/Item.h"

namespace items {

class ItemRocket : public gear::Item {
  BRAWLER_COMPONENT(ItemRocket)
 public:
  gear::ItemTraits Traits() const override { return {.use = gear::ItemUse::ridden, .hidesHand = true, .ranged = true}; }
  float force = 0;
  float upforce = 0;
  float moveSpeed = 0;
  float duration = 0;
  float height = 0;
  std::function<void()> finish;

  void Serialize(plat::Fields& f) override {
    gear::Item::Serialize(f);
    f("force", force)("upforce", upforce)("moveSpeed", moveSpeed)("duration", duration)("height", height);
  }
  void Run(fighters::Player* owner, std::function<void()> done) override;
  // Replaced: the ride ends at once.
  void Stop(fighters::Player* owner) override { Finish(); }
  void Move(fighters::Player* owner, const glm::vec3& dir) override;
  void StopMove() override;
  void OnItemTrigger(plat::Collider* collider) override;

 private:
  void Finish();
  void Ride(const glm::vec3& velocity);
};

}  // namespace items
