// One line of an item box's draw table: which item (an item template, given by its Item) and
// its weight.
#pragma once
#include "platform/scene/object.h"
#include "platform/scene/template.h"

namespace gear {
class Item;
}

namespace items {

struct ItemBoxInfo {
  plat::Ref<gear::Item> item;
  int prob = 0;
  void Serialize(plat::Fields& f) { f("item", item)("prob", prob); }
};

}  // namespace items
