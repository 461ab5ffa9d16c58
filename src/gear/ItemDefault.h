// The bare-hand weapon of a character model: a normal look and a glow shown at full charge.
#pragma once
#include "platform/scene/component.h"
#include "platform/scene/template.h"

namespace gear {

class ItemDefault : public plat::Component {
  BRAWLER_COMPONENT_NAMED(ItemDefault, "ItemtDefault")
 public:
  plat::Ref<plat::GameObject> effectNormal;
  plat::Ref<plat::GameObject> effectMaxPower;  // carries an Effect

  void Serialize(plat::Fields& f) override { f("effectNormal", effectNormal)("effectMaxPower", effectMaxPower); }
  void Start() override;
  // Shows or hides the full-charge glow; showing it plays it without returning it to a pool.
  void SetActiveEffect(bool active);
  // The bare hand shows no gauge of its own.
  void SetPowerGauge(float) {}
};

}  // namespace gear
