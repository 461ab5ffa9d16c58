// Round shapes for the interface (the stick's base, knob and rings): turns the node's own image
// into a smooth-edged disc or ring, so whatever tints that image (the pad state, a pressed look)
// tints the shape.
#pragma once
#include "platform/scene/component.h"
#include "platform/scene/template.h"

namespace ui {

class UI_Shape : public plat::Component {
  BRAWLER_COMPONENT(UI_Shape)
 public:
  bool ring = false;        // false: a full disc
  float thickness = 0.16f;  // a ring's width as a fraction of the radius

  void Serialize(plat::Fields& f) override { f("ring", ring)("thickness", thickness); }
  void Awake() override;
};

}  // namespace ui
