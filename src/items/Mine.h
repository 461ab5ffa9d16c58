// A laid mine: goes off under the first enemy of its owner's side that touches it, pushing it
// up and away, and is gone even when the push was refused (a shield). It acts once, even when
// two fighters step on it in the same physics step.
#pragma once
#include "items/ItemHit.h"
#include "platform/scene/component.h"
#include "platform/scene/template.h"

namespace fighters { class Player; }

namespace items {

class Mine : public plat::Component {
  BRAWLER_COMPONENT(Mine)
 public:
  float attackFoce = 0;
  float attackUpForce = 0;
  plat::Ref<fighters::Player> player;  // the owner

  void SetInfo(fighters::Player* owner, float force, float upForce);
  void OnTriggerEnter(plat::Collider* other) override;
  bool spent() const { return spent_; }

 private:
  ItemOwner owner_;
  bool spent_ = false;
};

}  // namespace items
