// An item box on the floor. The first fighter to enter it draws an item from its weighted table
// and takes it; the box then goes. A box whose floor part fell away (below -5) goes by itself.
#pragma once
#include <vector>

#include "items/ItemBoxInfo.h"
#include "platform/scene/component.h"

namespace plat { class Random; }

namespace items {

class ItemBox : public plat::Component {
  BRAWLER_COMPONENT(ItemBox)
 public:
  std::vector<ItemBoxInfo> itemList;

  void Serialize(plat::Fields& f) override { f("itemList", itemList); }
  void Update() override;
  void OnTriggerEnter(plat::Collider* other) override;

  // The line that a draw of `r` (0 … total weight - 1) gives: the first whose running total
  // exceeds r, or the first line when no weight does (all 0). -1 for an empty table.
  int LineFor(int r) const;
  // Draws a line with the scene's generator.
  int Draw(plat::Random& random) const;
  bool taken() const { return taken_; }

 private:
  // Set once a fighter took the box: a second fighter entering in the same physics step (the
  // box is destroyed only at the end of the frame) gets nothing.
  bool taken_ = false;
  void RemoveFromMatch(bool pickedUp);
};

}  // namespace items
