// Small interface and scene animations: a tween moves one property of one target from `From` to
// `To`, with the blend factor read from an animation curve at a running time. This base owns the
// clock, the curve, playing and stopping; the subclasses (TweenCurveTransform.h,
// TweenCurveColor.h) each apply the factor to one kind of property.
//
// Per frame while playing: time += game frame time × curveSpeed, the factor at that time is
// applied, and a curve that clamps after its last key (Default, Once, ClampForever) stops the
// tween once the time has passed that key (the frame past it is still applied). Looping and
// ping-pong curves run until stopped from outside.
//
// Stop: time back to 0; if it was playing, OnStop and then the stop callback (which may play the
// tween again: that new play survives); then, whether or not it was playing, the property is put
// back to its remembered origin when asked or when rollbackOrigin is set.
#pragma once
#include <functional>

#include "platform/scene/animation_curve.h"
#include "platform/scene/component.h"
#include "platform/scene/template.h"

namespace presentation {

class TweenCurve : public plat::Component {
 public:
  bool rollbackOrigin = false;
  bool autoPlay = false;
  float curveSpeed = 1;
  // A straight rise from 0 to 1 over one curve second.
  plat::AnimationCurve animationCurve{{0, 0, 0, 1}, {1, 1, 1, 0}};
  std::function<void()> stopCallBack;

  void Serialize(plat::Fields& f) override;
  void Start() override;
  void Update() override;

  // Starts; a tween already playing restarts (and remembers a new origin) only with `overlay`.
  void Play(bool overlay);
  // Stops; puts the property back when `rollback` or rollbackOrigin is set.
  void Stop(bool rollback);
  void SetStopCallback(std::function<void()> stop) { stopCallBack = std::move(stop); }
  bool isPlay() const { return playing_; }
  float time() const { return time_; }

 protected:
  virtual void Rollback() = 0;
  virtual void OnUpdate(float factor) = 0;
  // Remembers the origin; false when there is no target (the tween then stops at once).
  virtual bool OnPlay() = 0;
  virtual void OnStop() {}

 private:
  bool playing_ = false;
  float time_ = 0;
};

}  // namespace presentation
