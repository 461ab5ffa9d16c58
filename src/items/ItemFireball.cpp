/*
 * Launches a ball from its template and hands it heading, speed and forces; returning 0 leaves the
 * holder unlocked.
 */
#include "items/ItemFireball.h"

#include "items/FireBall.h"

namespace items {

float ItemFireball::Attack(fighters::Player* owner) {
  if (owner)
    if (FireBall* b = ThrownObject::Launch<FireBall>(*this, fireball, height, owner))
      b->Throw(owner, ThrownObject::Facing(owner), velocity, force, upforce);
  return 0;
}

}  // namespace items
