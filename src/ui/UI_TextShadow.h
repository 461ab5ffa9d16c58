// A dark edge and drop shadow under a text, so labels stay readable over the light stage and the
// water alike. The node's text keeps its own colour for the letters, which stand `offset` up and
// left of the drop shadow; the renderer draws the shadow and the edge round the letters together
// with the text, so they follow whatever the game writes into it.
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/component.h"
#include "platform/scene/template.h"
#include "platform/ui/ui_widgets.h"

namespace ui {

class UI_TextShadow : public plat::Component {
  BRAWLER_COMPONENT(UI_TextShadow)
 public:
  glm::vec4 shadowColor{0, 0, 0, 0.75f};
  glm::vec2 offset{2, -2};  // of the drop shadow from the face, in interface units
  float outline = 1.5f;     // how far the edge stands off the face (0: no edge)

  void Serialize(plat::Fields& f) override { f("shadowColor", shadowColor)("offset", offset)("outline", outline); }
  void Awake() override { Apply(); }
  // Puts the shade on the node's text now (Awake does it otherwise), so that a screen can have
  // its hidden labels ready when it is built instead of the first time one shows.
  void Apply();
  // The same for every shadowed text under `root`, hidden ones included.
  static void ApplyUnder(plat::GameObject* root);
};

}  // namespace ui
