/*
 * Sets a missile going and pushes each target it touches from the missile's own position. A hit
 * does not end the flight; ThrownObject::Update does, by age.
 */
#include "items/Missile.h"

#include "platform/scene/game_object.h"

namespace items {

void Missile::Throw(fighters::Player* thrower, const glm::vec3& dir, float speed, float force, float upForce) {
  SetThrower(thrower, core::ItemType::missile, dir, speed);
  attackFoce = force;
  attackUpForce = upForce;
}

void Missile::OnTriggerEnter(plat::Collider* other) {
  if (fighters::Player* target = owner_.Target(other, true)) {
    const glm::vec3 at = gameObject()->position();
    owner_.Hit(target, at, attackFoce, attackUpForce, &at);
  }
}

}  // namespace items
