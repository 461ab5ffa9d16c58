// A thrown fireball: rolls on the way it was thrown at a steady speed, bouncing off the floor
// (at most once every 0.1 s), for 15 s, and pushes every enemy of its thrower its hit volume
// touches. Its solid body meets only the floor: fighters feel its hit volume, not its bulk.
#pragma once
#include "gear/ICollider.h"
#include "items/ThrownObject.h"

namespace plat { class RigidBody; }

namespace items {

class FireBall : public ThrownObject, public gear::ICollider {
  BRAWLER_COMPONENT(FireBall)
 public:
  float jumpForce = 0;  // the bounce
  float attackFoce = 0;
  float attackUpForce = 0;
  bool collisionSkip = false;
  float collisionTime = 0;
  plat::Ref<plat::RigidBody> rigidBody;

  void Serialize(plat::Fields& f) override { f("jumpForce", jumpForce); }
  void Awake() override;
  float LiveLimit() const override { return 15; }
  void Throw(fighters::Player* thrower, const glm::vec3& dir, float speed, float force, float upForce);
  void Update() override;
  void LateUpdate() override;
  void OnCollisionEnter(const plat::Collision& c) override;
  void OnCollision(plat::Collider* collider) override;
};

}  // namespace items
