// The floating health bar over a fighter or a tower: a slider from 0 (empty) to 1 (full), drawn
// as a filled image when the bar has one.
#pragma once
#include "fighters/FighterDisplay.h"
#include "platform/scene/component.h"
#include "platform/scene/template.h"
#include "platform/ui/ui_widgets.h"

namespace ui {

class UI_HPInfo : public fighters::HealthBar {
  BRAWLER_COMPONENT(UI_HPInfo)
 public:
  float HPProgress = 1;          // the slider's value
  plat::Ref<plat::Image> fill;   // the bar's fill

  void Serialize(plat::Fields& f) override { f("fill", fill); }
  void Awake() override;
  void SetHP(float hp) override;
};

}  // namespace ui
