/*
 * Passes a trigger entry on to up to two listeners, the item first and then the receiver, and
 * gathers the colliders under an object so that their owner can wire itself in.
 */
#include "gear/ItemCollider.h"

#include "gear/Item.h"
#include "platform/scene/game_object.h"

namespace gear {

const std::vector<ItemCollider*>& ItemCollidersUnder(const plat::GameObject& o) {
  static std::vector<ItemCollider*> found;
  // The list is shared: a second call empties what the first one returned.
  found.clear();
  o.GetComponentsInChildren(found, true);
  return found;
}

void ItemCollider::SetItemBase(Item* item) { itemBase = item; }

void ItemCollider::SetICollider(ICollider* col) {
  colliderBase_ = col;
  colliderGuard_.Reset(dynamic_cast<plat::Component*>(col));
}

ICollider* ItemCollider::colliderBase() const { return colliderGuard_ ? colliderBase_ : nullptr; }

void ItemCollider::OnTriggerEnter(plat::Collider* other) {
  if (Item* item = itemBase.get()) item->OnItemTrigger(other);
  if (ICollider* receiver = colliderBase()) receiver->OnCollision(other);
}

}  // namespace gear
