/*
 * Runs an item box from its first visitor to its removal. OnTriggerEnter draws a line, offers that
 * item to the fighter and, once SetItem accepts it, counts the pickup and removes the box. Update
 * removes a box that has fallen. Both set taken_ before the removal, so neither runs again while
 * the object waits to be destroyed.
 */
#include "items/ItemBox.h"

#include "arena/MatchFloor.h"
#include "arena/Stage.h"
#include "arena/StageManager.h"
#include "fighters/Player.h"
#include "gear/Item.h"
#include "gear/ItemTally.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/random.h"
#include "platform/scene/scene.h"

namespace items {

int ItemBox::LineFor(int r) const {
  if (itemList.empty()) return -1;
  int total = 0;
  for (size_t i = 0; i < itemList.size(); ++i) {
    total += itemList[i].prob;
    if (total > r) return static_cast<int>(i);
  }
  return 0;
}

int ItemBox::Draw(plat::Random& random) const {
  int sum = 0;
  for (const ItemBoxInfo& line : itemList) sum += line.prob;
  const int r = sum > 0 ? random.Range(0, sum) : 0;
  return LineFor(r);
}

void ItemBox::RemoveFromMatch(bool pickedUp) {
  if (auto* floor = arena::MatchOnFloor()) floor->RemoveItem(gameObject());
  // Only a pickup is reported to the stage; a fallen box just leaves the match floor.
  if (pickedUp && arena::StageManager::IsInstance())
    if (arena::Stage* stage = arena::StageManager::instance()->GetCurrentStage()) stage->RemoveItemBox(gameObject());
  scene()->Destroy(gameObject());
}

void ItemBox::Update() {
  if (taken_) return;
  if (gameObject()->position().y < -5) {
    taken_ = true;
    RemoveFromMatch(false);
  }
}

void ItemBox::OnTriggerEnter(plat::Collider* other) {
  if (taken_ || !other || !other->gameObject()->CompareTag("Player")) return;
  auto* fighter = other->gameObject()->GetComponent<fighters::Player>();
  if (!fighter) return;
  const int line = Draw(scene()->random());
  if (line < 0) {
    plat::Warn("{}: the item box has an empty draw table", gameObject()->name);
    return;
  }
  gear::Item* item = itemList[static_cast<size_t>(line)].item.get();
  if (!item || !fighter->SetItem(item)) return;  // the box stays for the next visitor
  gear::ItemTally::Pickup(item->itemType);
  taken_ = true;
  RemoveFromMatch(true);
}

}  // namespace items
