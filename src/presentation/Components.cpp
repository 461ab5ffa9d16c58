/*
 * Hands the presentation layer's component types to the platform's registry. Registration happens
 * when the function is called, not at load time, so it has to run before anything looks these
 * types up there. A type added to the list also needs its header included here.
 */
#include "presentation/Components.h"

#include "presentation/Effect.h"
#include "presentation/EffectManager.h"
#include "presentation/SoundManager.h"
#include "presentation/TweenCurveColor.h"
#include "presentation/TweenCurveTransform.h"
#include "platform/scene/registry.h"

namespace presentation {

void RegisterComponents() {
  plat::RegisterComponent<Effect>();
  plat::RegisterComponent<EffectManager>();
  plat::RegisterComponent<SoundManager>();
  plat::RegisterComponent<TweenCurvePosition>();
  plat::RegisterComponent<TweenCurveScale>();
  plat::RegisterComponent<TweenCurveRotation>();
  plat::RegisterComponent<TweenCurveMeshColor>();
  plat::RegisterComponent<TweenCurveSpriteColor>();
  plat::RegisterComponent<TweenCurveUIColor>();
  plat::RegisterComponent<TweenCurveUITextAlpha>();
  plat::RegisterComponent<TweenCurveScreenPositionUI>();
  plat::RegisterComponent<TweenCurveScreenPositionWorld>();
}

}  // namespace presentation
