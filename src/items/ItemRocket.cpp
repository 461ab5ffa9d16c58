/*
 * Carries the holder for a set time and ends the ride through one callback. Run keeps the callback
 * and starts the timer, Move and StopMove steer through Ride, and the timer or Stop ends it
 * through Finish.
 */
#include "items/ItemRocket.h"

#include "core/TimeManager.h"
#include "fighters/Player.h"
#include "items/ItemHit.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/game_object.h"

namespace items {

void ItemRocket::Run(fighters::Player*, std::function<void()> done) {
  finish = std::move(done);
  StartRoutine(core::ShowWait(duration, [this] {
    gameObject()->SetActive(false);
    Finish();
  }));
}

void ItemRocket::Finish() {
  // Called once: by the timer or by a replacement, whichever comes first.
  if (auto done = std::move(finish)) {
    // Emptied before the call, so a Finish reached from inside done() finds nothing to run.
    finish = nullptr;
    done();
  }
}

void ItemRocket::Ride(const glm::vec3& velocity) {
  fighters::Player* owner = holder();
  if (!owner) return;
  plat::GameObject* o = owner->gameObject();
  glm::vec3 p = o->position();
  p.y = height;
  o->SetPosition(p);
  // Each call closes a tenth of the gap: from 0 towards 10 gives 1, then 1.9.
  if (plat::RigidBody* rb = owner->body()) rb->SetVelocity(glm::mix(rb->velocity(), velocity, 0.1f));
}

void ItemRocket::Move(fighters::Player*, const glm::vec3& dir) { Ride(dir * moveSpeed); }

void ItemRocket::StopMove() { Ride(glm::vec3(0)); }

void ItemRocket::OnItemTrigger(plat::Collider* collider) {
  const ItemOwner owner = ItemOwner::Of(holder(), itemType);
  if (fighters::Player* target = owner.Target(collider, true)) {
    const glm::vec3 rocket = gameObject()->position();
    // The push goes away from the holder, while the spark is placed towards the rocket.
    owner.Hit(target, holder()->gameObject()->position(), force, upforce, &rocket);
  }
}

}  // namespace items
