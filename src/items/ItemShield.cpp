/*
 * Starts a timer that, after the duration, first deactivates the shield and then reports the end
 * through finish, if one was given.
 */
#include "items/ItemShield.h"

#include "match/GamePlayManager.h"
#include "platform/scene/game_object.h"

namespace items {

void ItemShield::Run(fighters::Player*, std::function<void()> finish) {
  StartRoutine(match::GamePlayManager::ShowWait(duration, [this, finish] {
    gameObject()->SetActive(false);
    if (finish) finish();
  }));
}

}  // namespace items
