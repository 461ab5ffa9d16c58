// A pooled visual effect (dust, sparks, glows): knows its kind, plays its particle systems and
// can hand itself back to the effect pool once they have finished.
#pragma once
#include "core/GameTypes.h"
#include "platform/scene/component.h"
#include "platform/scene/template.h"

namespace presentation {

class Effect : public plat::Component {
  BRAWLER_COMPONENT(Effect)
 public:
  core::EffectType effectType = core::EffectType::None;
  float selfDestroyTime = 0;  // > 0: back to the pool that long after each activation

  void Serialize(plat::Fields& f) override { f("effectType", effectType)("selfDestroyTime", selfDestroyTime); }
  void OnEnable() override;

  core::EffectType GetEffectType() const { return effectType; }
  void SetEffectType(core::EffectType t) { effectType = t; }
  // Plays the particle systems on the object and its direct children; with destroyAuto the
  // effect goes back to the pool when the longest of them has finished. Answers that duration.
  float StartPlay(bool destroyAuto);

 private:
  plat::Routine ReturnAfter(float seconds);
};

}  // namespace presentation
