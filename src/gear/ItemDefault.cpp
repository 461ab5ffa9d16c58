/*
 * Switches the two looks of a bare hand: the normal one stays on from Start while the glow is
 * turned on and off over it, and either may be unset.
 */
#include "gear/ItemDefault.h"

#include "platform/scene/game_object.h"
#include "presentation/Effect.h"

namespace gear {

void ItemDefault::Start() {
  if (effectMaxPower) effectMaxPower->SetActive(false);
  if (effectNormal) effectNormal->SetActive(true);
}

void ItemDefault::SetActiveEffect(bool active) {
  plat::GameObject* glow = effectMaxPower.get();
  if (!glow) return;
  glow->SetActive(active);
  if (active)
    if (auto* e = glow->GetComponent<presentation::Effect>()) e->StartPlay(false);
}

}  // namespace gear
