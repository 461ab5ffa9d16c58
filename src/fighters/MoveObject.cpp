/*
 * Moves an object by linear interpolation inside a routine, driven by the game clock and not by a
 * count of steps.
 */
#include "fighters/MoveObject.h"

#include "core/TimeManager.h"
#include "platform/scene/game_object.h"

namespace fighters {

plat::Routine MoveObject::Move(glm::vec3 startPos, glm::vec3 endPos, float waitTime) {
  plat::GameObject* o = gameObject();
  auto* clock = core::TimeManager::instance();
  o->SetPosition(startPos);
  float time = 0;
  double checkTime = clock->GetScaledGameTimeExact();
  while (true) {
    // A zero time means "at once": the first step ends the move.
    const float t = waitTime > 0 ? time / waitTime : 1.0f;
    o->SetPosition(glm::mix(startPos, endPos, glm::min(t, 1.0f)));
    co_await plat::WaitForSeconds{kStep};
    const double now = clock->GetScaledGameTimeExact();
    // A late wake-up simply takes a longer stride: with waitTime 2, a time of 0.5 places the
    // object a quarter of the way.
    time += static_cast<float>(now - checkTime);
    checkTime = now;
    if (glm::distance(o->position(), endPos) < 0.01f || time > waitTime) {
      o->SetPosition(endPos);
      co_return;
    }
  }
}

}  // namespace fighters
