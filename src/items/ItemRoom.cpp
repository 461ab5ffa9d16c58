#include "items/ItemRoom.h"

#include <string>
#include <vector>

#include "gear/Item.h"
#include "gear/ItemCollider.h"
#include "platform/scene/scene.h"

namespace items {

std::size_t ReserveForMatch(plat::Scene& scene, const plat::GameObject* itemBase, const core::MatchSize& size,
                            core::MatchRoom& room) {
  std::size_t launched = 0;
  if (itemBase) {
    std::vector<gear::Item*> kinds;
    itemBase->GetComponentsInChildren(kinds, true);
    for (gear::Item* item : kinds) {
      gear::ItemCollidersUnder(*item->gameObject());  // the shared list an item's wake fills has its room
      if (const std::string* path = item->LaunchedTemplate(); path && !path->empty()) {
        scene.Prebuild(*path, size.fighters + 2);
        ++launched;
      }
    }
  }
  // What is thrown and laid, and the item boxes on the floor.
  const std::size_t n = size.perFighter();
  room.physicsPieces += launched * (n + 2) + n + 2;
  return launched;
}

}  // namespace items
