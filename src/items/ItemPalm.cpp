/*
 * Launches a palm from its template with a heading and speed but no forces of its own.
 */
#include "items/ItemPalm.h"

#include "items/Palm.h"

namespace items {

float ItemPalm::Attack(fighters::Player* owner) {
  if (owner)
    if (Palm* p = ThrownObject::Launch<Palm>(*this, palm, height, owner))
      p->Throw(owner, ThrownObject::Facing(owner), velocity);
  return 0;
}

}  // namespace items
