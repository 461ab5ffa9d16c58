// The floating health bar over a fighter or a tower: a slider from 0 (empty) to 1 (full).
#pragma once
#include "platform/component.h"

namespace ui {

class UI_HPInfo : public plat::Component {
  BRAWLER_COMPONENT(UI_HPInfo)
 public:
  float HPProgress = 1;  // the slider's value

  void SetHP(float hp) { HPProgress = hp; }
};

}  // namespace ui
