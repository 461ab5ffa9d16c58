// Round shapes for the interface: a disc or a ring filling the node's rectangle, laid as
// horizontal strips of plain images (the interface draws only rectangles). The node's own image
// gives the colour and is not drawn itself, so whatever tints that image (the controller's pad
// state, a pressed look) tints the whole shape.
#pragma once
#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/ui_widgets.h"

namespace ui {

class UI_Shape : public plat::Component {
  BRAWLER_COMPONENT(UI_Shape)
 public:
  bool ring = false;       // false: a full disc
  float thickness = 0.16f; // a ring's width as a fraction of the radius
  int rows = 24;           // strips from the bottom to the top

  void Serialize(plat::Fields& f) override;
  void Awake() override;
  void LateUpdate() override;

  // The strips' container (built at Awake; a copy of a shaped node reuses the copied strips).
  plat::GameObject* strips() const { return strips_.get(); }

 private:
  void Build();
  void Tint();
  plat::Ref<plat::GameObject> strips_;
  std::vector<plat::Ref<plat::Image>> parts_;
};

}  // namespace ui
