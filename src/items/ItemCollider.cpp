/*
 * Passes each trigger entry first to the item and then to the receiver, if they are set.
 */
#include "items/ItemCollider.h"

#include "items/Item.h"

namespace items {

void ItemCollider::SetItemBase(Item* item) { itemBase = item; }

void ItemCollider::SetICollider(ICollider* col) {
  colliderBase_ = col;
  // The raw pointer cannot tell when its object is gone, so this reference to the same object
  // does. A receiver that is no component leaves the guard empty and is never called.
  colliderGuard_.Reset(dynamic_cast<plat::Component*>(col));
}

ICollider* ItemCollider::colliderBase() const { return colliderGuard_ ? colliderBase_ : nullptr; }

void ItemCollider::OnTriggerEnter(plat::Collider* other) {
  if (Item* item = itemBase.get()) item->OnItemTrigger(other);
  if (ICollider* receiver = colliderBase()) receiver->OnCollision(other);
}

}  // namespace items
