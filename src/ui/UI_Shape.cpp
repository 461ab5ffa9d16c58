/*
 * Sets the node's image to a ring or an ellipse on waking; a node without one stays unchanged.
 */
#include "ui/UI_Shape.h"

#include "platform/scene/game_object.h"
#include "platform/ui/ui_widgets.h"

namespace ui {

void UI_Shape::Awake() {
  auto* image = gameObject()->GetComponent<plat::Image>();
  if (!image) return;
  image->shape = ring ? plat::Image::Shape::Ring : plat::Image::Shape::Ellipse;
  image->thickness = thickness;
}

}  // namespace ui
