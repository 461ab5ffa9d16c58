// The boomerang: shown in the hand while held; the next attack sends it out on its flight path
// and back. The path is fixed in the world at the heading of the throw, whatever the thrower
// does meanwhile; the thrower keeps its bare hand and is never locked. It pushes every enemy its
// flying volume touches.
#pragma once
#include "gear/ICollider.h"
#include "gear/Item.h"

namespace items {

class ItemBoomerang : public gear::Item, public gear::ICollider {
  BRAWLER_COMPONENT(ItemBoomerang)
 public:
  gear::ItemTraits Traits() const override { return {.locksAfterAttack = false, .ranged = true}; }
  plat::Ref<plat::GameObject> boomerang;       // the flying one, with the flight clip
  plat::Ref<plat::GameObject> boomerangReady;  // the one in the hand
  plat::Ref<plat::GameObject> boomerangBase;   // the pivot of the flight path
  float force = 0;
  float upforce = 0;

  void Serialize(plat::Fields& f) override {
    gear::Item::Serialize(f);
    f("boomerang", boomerang)("boomerangReady", boomerangReady)("boomerangBase", boomerangBase)("force", force)(
        "upforce", upforce);
  }
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;
  float Attack(fighters::Player* owner) override;
  void OnCollision(plat::Collider* collider) override;
  bool flying() const;

 private:
  float throwYaw_ = 0;  // degrees: the world heading of the flight path
  void ShowInHand();
};

}  // namespace items
