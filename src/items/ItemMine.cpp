/*
 * Lays one mine per call under the holder, hands it the owner and the push, and counts it against
 * the load.
 */
#include "items/ItemMine.h"

#include "arena/MatchFloor.h"
#include "fighters/Player.h"
#include "gear/ItemTally.h"
#include "items/Mine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"

namespace items {

bool ItemMine::InstallMine() {
  fighters::Player* owner = holder();
  if (!owner) return false;
  plat::GameObject* laid = scene()->Instantiate(mine);
  Mine* m = laid ? laid->GetComponent<Mine>() : nullptr;
  if (m) {
    const glm::vec3 p = owner->gameObject()->position();
    // The holder may be in mid-hop, so only x and z are taken from it.
    laid->SetPosition({p.x, 0, p.z});
    laid->SetRotation(owner->gameObject()->rotation());
    m->SetInfo(owner, force, upforce);
    if (auto* floor = arena::MatchOnFloor()) floor->AddMine(laid);
  } else {
    plat::Warn("{}: the mine template {} lays nothing", gameObject()->name, mine);
    if (laid) scene()->Destroy(laid);
  }
  gear::ItemTally::Use(itemType, owner->playerIndex);
  // A failed lay counts too, so a bad template still uses up the load. With amount 3 the third
  // call answers true.
  ++currentAmount;
  if (amount > static_cast<float>(currentAmount)) return false;
  gameObject()->SetActive(false);
  return true;
}

}  // namespace items
