// The sea around the stages: a wide surface at its object's height that the renderer draws with
// a gentle wave and lets fade into the sky colour towards the horizon. Only the look lives here;
// falling into it is the fighters' business (below the floor is death).
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/component.h"

namespace plat {

class Water final : public Component {
  BRAWLER_COMPONENT(Water)
 public:
  glm::vec4 color{0.16f, 0.52f, 0.82f, 1};      // seen at a grazing angle
  glm::vec4 deepColor{0.05f, 0.30f, 0.62f, 1};  // seen straight down
  float size = 400;         // side of the square surface, world units (times the object's scale)
  float waveHeight = 0.12f; // world units
  float waveLength = 6;     // world units
  float waveSpeed = 1.2f;   // radians of phase per second

  void Serialize(Fields& f) override;
};

}  // namespace plat
