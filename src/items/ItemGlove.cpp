/*
 * Pushes a touched fighter away from the holder, while the spark is placed toward the glove.
 */
#include "items/ItemGlove.h"

#include "fighters/Player.h"
#include "items/ItemHit.h"
#include "platform/scene/game_object.h"

namespace items {

void ItemGlove::OnItemTrigger(plat::Collider* collider) {
  const ItemOwner owner = ItemOwner::Of(holder(), itemType);
  // Passing false leaves out the team test, which lets team mates be hit.
  if (fighters::Player* target = owner.Target(collider, false)) {
    const glm::vec3 glove = gameObject()->position();
    owner.Hit(target, holder()->gameObject()->position(), force, upforce, &glove);
  }
}

}  // namespace items
