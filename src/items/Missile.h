// A launched missile: flies straight on at its height for 10 s and pushes every enemy of its
// thrower it passes through, one after another.
#pragma once
#include "items/ThrownObject.h"

namespace items {

class Missile : public ThrownObject {
  BRAWLER_COMPONENT(Missile)
 public:
  float attackFoce = 0;
  float attackUpForce = 0;

  float LiveLimit() const override { return 10; }
  void Throw(fighters::Player* thrower, const glm::vec3& dir, float speed, float force, float upForce);
  void OnTriggerEnter(plat::Collider* other) override;
};

}  // namespace items
