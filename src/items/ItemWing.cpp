/*
 * Counts the wing's time down each frame; at zero it switches the object off and calls the
 * callback from Run.
 */
#include "items/ItemWing.h"

#include "platform/scene/game_object.h"
#include "platform/scene/time.h"

namespace items {

void ItemWing::Run(fighters::Player*, std::function<void()> done) {
  finish = std::move(done);
  item_dropSpeedTime = duration;
}

void ItemWing::Update() {
  if (item_dropSpeedTime <= 0) return;
  item_dropSpeedTime -= time().deltaTime;
  if (item_dropSpeedTime > 0) return;
  gameObject()->SetActive(false);
  // Moved out first, so a callback may call Run again.
  if (auto done = std::move(finish)) done();
}

}  // namespace items
