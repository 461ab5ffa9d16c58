/*
 * Runs the clock shared by the tweens: Play starts it and has the subclass capture its origin,
 * Update feeds it curve values, and Stop ends the run.
 */
#include "presentation/TweenCurve.h"

#include "platform/scene/time.h"

namespace presentation {

void TweenCurve::Serialize(plat::Fields& f) {
  f("rollbackOrigin", rollbackOrigin)("autoPlay", autoPlay)("curveSpeed", curveSpeed)("animationCurve",
                                                                                     animationCurve);
}

void TweenCurve::Start() {
  if (autoPlay) Play(true);
}

void TweenCurve::Play(bool overlay) {
  if (playing_ && !overlay) return;
  playing_ = true;
  time_ = 0;
  // playing_ is already true here, so a refused start still passes through OnStop and the stop
  // callback, and whoever waits for the end hears of it.
  if (!OnPlay()) Stop(false);
}

void TweenCurve::Stop(bool rollback) {
  time_ = 0;
  if (playing_) {
    playing_ = false;
    OnStop();
    if (stopCallBack) stopCallBack();
  }
  if (rollbackOrigin || rollback) Rollback();
}

void TweenCurve::Update() {
  if (!playing_ || animationCurve.length() == 0) return;
  time_ += Component::time().deltaTime * curveSpeed;
  OnUpdate(animationCurve.Evaluate(time_));
  const plat::WrapMode wrap = animationCurve.postWrapMode;
  const bool clamps = wrap == plat::WrapMode::Default || wrap == plat::WrapMode::Once ||
                      wrap == plat::WrapMode::ClampForever;
  if (clamps && time_ > animationCurve.lastKeyTime()) Stop(false);
}

}  // namespace presentation
