// One growth step a fighter earns by knocking others out: its scale, its force factor and, for
// the human fighter, the camera's offset. Step n applies after the n-th knock-out of a life.
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/template.h"

namespace fighters {

struct CharacterAttackKillInfo {
  float scale = 1;
  float power = 1;
  glm::vec3 cameraPos{0};
  void Serialize(plat::Fields& f) { f("scale", scale)("power", power)("cameraPos", cameraPos); }
};

}  // namespace fighters
