// Removes its object a fixed time after it starts (0: never). For short-lived stage props.
#pragma once
#include "platform/scene/component.h"

namespace fighters {

class SelfDestruct : public plat::Component {
  BRAWLER_COMPONENT(SelfDestruct)
 public:
  float selfdestruct_in = 4;  // seconds of game time

  void Serialize(plat::Fields& f) override;
  void Start() override;

 private:
  plat::Routine DestroyLater(float seconds);
};

}  // namespace fighters
