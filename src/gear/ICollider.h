// A receiver that trigger volumes report to: the fighter's attack hit zone, and the thrown
// items that carry their own hit volumes.
#pragma once

namespace plat {
class Collider;
}

namespace gear {

class ICollider {
 public:
  virtual ~ICollider() = default;
  // A trigger volume that belongs to this receiver was entered by `collider`.
  virtual void OnCollision(plat::Collider* collider) = 0;
};

}  // namespace gear
