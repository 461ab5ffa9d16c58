#include "ui/UI_HPInfo.h"

#include <algorithm>

#include "platform/registry.h"

namespace ui {

REGISTER_COMPONENT(UI_HPInfo)

void UI_HPInfo::Awake() {
  if (plat::Image* img = fill.get()) img->SetFillAmount(HPProgress);
}

void UI_HPInfo::SetHP(float hp) {
  HPProgress = hp;
  if (plat::Image* img = fill.get()) img->SetFillAmount(hp);
}

}  // namespace ui
