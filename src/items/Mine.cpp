/*
 * Arms a laid mine with its owner and push strengths, then turns the first contact that ItemOwner
 * accepts into a single hit and removes the mine.
 */
#include "items/Mine.h"

#include "arena/MatchFloor.h"
#include "fighters/Player.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace items {

void Mine::SetInfo(fighters::Player* owner, float force, float upForce) {
  player = owner;
  owner_ = ItemOwner::Of(owner, core::ItemType::mine);
  attackFoce = force;
  attackUpForce = upForce;
}

void Mine::OnTriggerEnter(plat::Collider* other) {
  if (spent_) return;
  fighters::Player* target = owner_.Target(other, true);
  if (!target) return;
  spent_ = true;
  const glm::vec3 at = gameObject()->position();
  owner_.Hit(target, at, attackFoce, attackUpForce, &at);
  if (auto* floor = arena::MatchOnFloor()) floor->RemoveMine(gameObject());
  // Destroy only takes the mine away at the end of the frame, so switching it off first ends its
  // contacts.
  gameObject()->SetActive(false);
  scene()->Destroy(gameObject());
}

}  // namespace items
