// A window onto 3D models inside the interface: the models below this node (objects with mesh
// renderers, usually put on the "UI" layer so the match camera leaves them out) are drawn into
// the node's rectangle by a camera of their own, over what the interface drew before it and under
// what it draws after (a popup above it covers it). The camera looks at the node's object from
// in front (its −z side), `distance` away and `height` up, aiming `lookHeight` up, all in the
// node object's own units. The lobby fighter, the skin list and reward models use it.
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/component.h"
#include "platform/scene/template.h"

namespace plat {

class ModelView : public Component {
  BRAWLER_COMPONENT(ModelView)
 public:
  float distance = 6;
  float height = 1.6f;
  float lookHeight = 1;
  float fieldOfView = 30;

  void Serialize(Fields& f) override {
    f("distance", distance)("height", height)("lookHeight", lookHeight)("fieldOfView", fieldOfView);
  }
  // The camera's view and projection for a rectangle of `aspect` (width ÷ height), in world space.
  glm::mat4 ViewProjection(float aspect) const;
  glm::vec3 Eye() const;
};

}  // namespace plat
