#include "presentation/Components.h"

#include "presentation/Effect.h"
#include "presentation/EffectManager.h"
#include "presentation/SoundManager.h"
#include "platform/scene/registry.h"

namespace presentation {

void RegisterComponents() {
  plat::RegisterComponent<Effect>();
  plat::RegisterComponent<EffectManager>();
  plat::RegisterComponent<SoundManager>();
}

}  // namespace presentation
