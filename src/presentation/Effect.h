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
  // The most copies of this kind in flight at once per fighter of a crowded match: a match start
  // builds that many ahead for its fighters, so the kind does not run dry during play.
  float inFlightPerFighter = 1;

  void Serialize(plat::Fields& f) override {
    f("effectType", effectType)("selfDestroyTime", selfDestroyTime)("inFlightPerFighter", inFlightPerFighter);
  }
  void OnEnable() override;

  core::EffectType GetEffectType() const { return effectType; }
  void SetEffectType(core::EffectType t) { effectType = t; }
  // Plays the particle systems on the object and its direct children; with destroyAuto the
  // effect goes back to the pool when the longest of them has finished. Answers that duration.
  float StartPlay(bool destroyAuto);
  // Has the frames of `count` returns to the pool made ahead (see plat::StockRoutineFrames).
  void StockReturnFrames(int count);

 private:
  plat::Routine ReturnAfter(float seconds);
};

}  // namespace presentation
