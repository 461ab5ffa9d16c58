#include "items/ItemShield.h"

#include "core/TimeManager.h"
#include "platform/scene/game_object.h"

namespace items {

void ItemShield::Run(fighters::Player*, std::function<void()> done) {
  // The finish waits on the shield, so the timer's callback holds only the shield itself.
  finish = std::move(done);
  StartRoutine(core::ShowWait(duration, [this] {
    gameObject()->SetActive(false);
    auto done = std::move(finish);
    finish = nullptr;
    if (done) done();
  }));
}

}  // namespace items
