/*
 * Applies a single upward force to the holder's body when run, then has the holder finish the item
 * and hides itself.
 */
#include "items/ItemJump.h"

#include "fighters/Player.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/game_object.h"

namespace items {

void ItemJump::Run(fighters::Player* owner, std::function<void()>) {
  if (!owner) return;
  if (plat::RigidBody* rb = owner->body()) rb->AddForce({0, power, 0});
  owner->FinishItem();
  gameObject()->SetActive(false);
}

}  // namespace items
