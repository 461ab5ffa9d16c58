// A soft dark disc drawn flat on the floor at its object's place: the cheap round shadow under
// a fighter. Whoever owns the shadow object moves and scales it (the object's x and z scale
// stretch the disc); this component only says what the disc looks like.
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/component.h"

namespace plat {

class BlobShadow final : public Component {
  BRAWLER_COMPONENT(BlobShadow)
 public:
  float radius = 0.5f;                  // world units at scale 1
  glm::vec4 color{0.05f, 0.08f, 0.15f, 0.45f};  // the alpha is the darkness at the centre

  void Serialize(Fields& f) override;
};

}  // namespace plat
