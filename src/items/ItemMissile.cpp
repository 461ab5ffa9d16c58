/*
 * Launches a missile from its template and hands it heading, speed and forces; returning 0 leaves
 * the holder unlocked.
 */
#include "items/ItemMissile.h"

#include "items/Missile.h"

namespace items {

float ItemMissile::Attack(fighters::Player* owner) {
  if (owner)
    if (Missile* m = ThrownObject::Launch<Missile>(*this, missile, height, owner))
      m->Throw(owner, ThrownObject::Facing(owner), velocity, force, upforce);
  return 0;
}

}  // namespace items
