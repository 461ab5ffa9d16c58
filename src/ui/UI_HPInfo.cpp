#include "ui/UI_HPInfo.h"

#include <algorithm>

#include "platform/registry.h"

namespace ui {

REGISTER_COMPONENT(UI_HPInfo)

// The fill is a bar emptied from the right (a template's "type" key names the component, so the
// fill kind is set here).
void UI_HPInfo::Awake() {
  if (plat::Image* img = fill.get()) {
    img->type = plat::Image::Type::Filled;
    img->fillMethod = plat::Image::FillMethod::Horizontal;
    img->fillOrigin = 0;
    img->SetFillAmount(HPProgress);
  }
}

void UI_HPInfo::SetHP(float hp) {
  HPProgress = hp;
  if (plat::Image* img = fill.get()) img->SetFillAmount(hp);
}

}  // namespace ui
