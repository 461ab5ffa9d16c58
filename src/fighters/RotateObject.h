// Spins a stage prop all the time: every frame it turns by `axis` × frame time × `speed`
// degrees, applied before its current local rotation.
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/component.h"

namespace fighters {

class RotateObject : public plat::Component {
  BRAWLER_COMPONENT(RotateObject)
 public:
  float speed = 0;
  glm::vec3 axis{0};  // Euler angles (degrees) per second at speed 1

  void Serialize(plat::Fields& f) override;
  void Update() override;
};

}  // namespace fighters
