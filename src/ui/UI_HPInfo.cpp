/*
 * Stores the health value, so Awake can draw even one set before it ran.
 */
#include "ui/UI_HPInfo.h"

#include <algorithm>


namespace ui {

void UI_HPInfo::Awake() {
  if (plat::Image* img = fill.get()) img->SetFillAmount(HPProgress);
}

void UI_HPInfo::SetHP(float hp) {
  HPProgress = hp;
  if (plat::Image* img = fill.get()) img->SetFillAmount(hp);
}

}  // namespace ui
