/*
 * Fades a text by writing a blended alpha over the colour captured when play began, so changes
 * made to its red, green or blue meanwhile are overwritten.
 */
#include "presentation/TweenCurveColor.h"

#include "platform/scene/game_object.h"

namespace presentation {

void TweenCurveUITextAlpha::Serialize(plat::Fields& f) {
  TweenCurve::Serialize(f);
  f("target", target)("From", From)("To", To);
}

void TweenCurveUITextAlpha::Awake() {
  if (!target) target.Reset(gameObject()->GetComponent<plat::Text>());
}

void TweenCurveUITextAlpha::Rollback() {
  if (plat::Text* t = target.get()) t->color = origin;
}

void TweenCurveUITextAlpha::OnUpdate(float f) {
  plat::Text* t = target.get();
  if (!t) return;
  // From 1, To 0 and f 0.25 give 0.75.
  origin.a = From * (1 - f) + To * f;
  t->color = origin;
}

bool TweenCurveUITextAlpha::OnPlay() {
  if (!target) return false;
  origin = target->color;
  return true;
}

}  // namespace presentation
