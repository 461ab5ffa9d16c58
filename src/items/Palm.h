// The flat palm the palm item sends sliding: it moves straight on for 10 s whatever it meets and
// shoves fighters aside with its solid shape alone.
#pragma once
#include "items/ThrownObject.h"

namespace items {

class Palm : public ThrownObject {
  BRAWLER_COMPONENT(Palm)
 public:
  float LiveLimit() const override { return 10; }
  void Throw(fighters::Player* thrower, const glm::vec3& dir, float speed) { SetThrower(thrower, core::ItemType::palm, dir, speed); }
};

}  // namespace items
