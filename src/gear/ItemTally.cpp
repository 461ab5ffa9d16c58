/*
 * Counts item events per kind in the scene's tally and prints them as a table. The number of a
 * kind indexes both the names and the counts, so the name table must keep the order of
 * core::ItemType.
 */
#include "gear/ItemTally.h"

#include <cstdio>

namespace gear {

const char* ItemTally::KindName(core::ItemType kind) {
  static const char* const names[kKinds] = {"bat",  "wing",     "glove",  "missile", "shield",   "mine",
                                            "palm", "fireball", "rocket", "jump",    "boomerang"};
  const int i = static_cast<int>(kind);
  return i >= 0 && i < kKinds ? names[i] : "?";
}

void ItemTally::Add(core::ItemType kind, int Counts::*field) {
  const int i = static_cast<int>(kind);
  // An out-of-range kind is dropped before it can index the array, just as a count is when there
  // is no tally.
  if (i < 0 || i >= kKinds) return;
  if (ItemTally* t = instance()) ++(t->counts[static_cast<size_t>(i)].*field);
}

std::string ItemTally::Report() const {
  std::string out;
  char line[128];
  for (int i = 0; i < kKinds; ++i) {
    const Counts& c = counts[static_cast<size_t>(i)];
    std::snprintf(line, sizeof line, "%-10s pickups %3d  uses %3d (computer %3d)  knock-outs %3d\n",
                  KindName(static_cast<core::ItemType>(i)), c.pickups, c.uses, c.computerUses, c.knockOuts);
    out += line;
  }
  return out;
}

}  // namespace gear
