// Sits on a trigger volume and tells its item and/or its receiver when something enters it.
// The fighter's attack hit zone reports to the fighter this way.
#pragma once
#include <vector>

#include "gear/ICollider.h"
#include "platform/scene/component.h"

namespace gear {

class Item;

class ItemCollider : public plat::Component {
  BRAWLER_COMPONENT(ItemCollider)
 public:
  plat::Ref<Item> itemBase;

  void SetItemBase(Item* item);
  // The receiver must also be a component: it is forgotten once that component is destroyed.
  void SetICollider(ICollider* col);
  ICollider* colliderBase() const;

  void OnTriggerEnter(plat::Collider* other) override;

 private:
  ICollider* colliderBase_ = nullptr;
  plat::Ref<plat::Component> colliderGuard_;
};

// The item colliders on the object and below it, inactive ones included, for the caller to walk
// at once: one list kept for its room, since items taken from the stock first wake during play.
const std::vector<ItemCollider*>& ItemCollidersUnder(const plat::GameObject& o);

}  // namespace gear
