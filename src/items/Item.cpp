/*
 * Keeps an item's holder and, on waking, makes the item the one its colliders report to, those on
 * inactive children included.
 */
#include "items/Item.h"

#include <vector>

#include "fighters/Player.h"
#include "items/ItemCollider.h"
#include "platform/scene/game_object.h"

namespace items {

fighters::Player* Item::GetPlayer() const { return player.get(); }
void Item::SetPlayer(fighters::Player* p) { player = p; }

void Item::Awake() {
  std::vector<ItemCollider*> colliders;
  gameObject()->GetComponentsInChildren(colliders, true);
  for (ItemCollider* c : colliders) c->SetItemBase(this);
}

}  // namespace items
