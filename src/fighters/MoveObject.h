// Carries its object in a straight line from one point to another in a given time of game time.
// The stage mode slides its stages in and out with it.
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/component.h"

namespace fighters {

class MoveObject : public plat::Component {
  BRAWLER_COMPONENT(MoveObject)
 public:
  static constexpr float kStep = 0.016666f;  // seconds between two placements

  // The move; the caller starts it (StartRoutine) on this component. It places the object at
  // startPos, then every step along the line by the game time that has passed, and ends exactly
  // at endPos once it is within 0.01 of it or waitTime has passed.
  plat::Routine Move(glm::vec3 startPos, glm::vec3 endPos, float waitTime);
};

}  // namespace fighters
