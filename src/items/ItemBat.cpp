/*
 * Turns a trigger entry into a push on an enemy, directed away from the holder rather than from
 * the bat.
 */
#include "items/ItemBat.h"

#include "fighters/Player.h"
#include "items/ItemHit.h"
#include "platform/scene/game_object.h"

namespace items {

void ItemBat::OnItemTrigger(plat::Collider* collider) {
  const ItemOwner owner = ItemOwner::Of(holder(), itemType);
  // A target implies a holder: Target refuses everyone for an empty owner, so the holder can be
  // dereferenced below.
  if (fighters::Player* target = owner.Target(collider, true))
    owner.Hit(target, holder()->gameObject()->position(), force, upforce, nullptr);
}

}  // namespace items
