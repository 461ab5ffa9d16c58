/*
 * Plays an effect's particle systems and times its way back to the pool: the lifetime started on
 * activation and the one started by StartPlay both wait in ReturnAfter, which hands the object to
 * EffectManager.
 */
#include "presentation/Effect.h"

#include "platform/scene/game_object.h"
#include "platform/scene/particle_emitter.h"
#include "presentation/EffectManager.h"

namespace presentation {

plat::Routine Effect::ReturnAfter(float seconds) {
  co_await plat::WaitForSeconds{seconds};
  EffectManager::instance()->ReturnEffect(gameObject());
}

void Effect::StockReturnFrames(int count) {
  // The 0 only fills the parameter, since a coroutine's frame has the same layout whatever wait it
  // is given.
  plat::StockRoutineFrames(count, [this] { return ReturnAfter(0); });
}

void Effect::OnEnable() {
  if (selfDestroyTime > 0) StartRoutine(ReturnAfter(selfDestroyTime));
}

float Effect::StartPlay(bool destroyAuto) {
  float d = 0;
  if (auto* ps = gameObject()->GetComponent<plat::ParticleEmitter>()) {
    ps->Play();
    if (ps->duration() > 0) d = ps->duration();
  }
  for (plat::GameObject* child : gameObject()->children())
    if (auto* ps = child->GetComponent<plat::ParticleEmitter>()) {
      ps->Play();
      if (ps->duration() > d) d = ps->duration();
    }
  if (d > 0 && destroyAuto && gameObject()->activeInHierarchy()) StartRoutine(ReturnAfter(d));
  return d;
}

}  // namespace presentation
