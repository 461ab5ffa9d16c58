// A running count per item kind, for designers weighing the items: how often each is taken from
// a box, used (an attack item's attack, a mine laid, a self-running item started — the respawn
// shield included) and how many fighters fell with that item's hit as the last push they took.
#pragma once
#include <array>
#include <string>

#include "core/GameTypes.h"
#include "core/singleton.h"

namespace gear {

class ItemTally : public core::SceneSingleton<ItemTally> {
  BRAWLER_COMPONENT(ItemTally)
 public:
  static constexpr int kKinds = 11;
  struct Counts {
    int pickups = 0;
    int uses = 0;
    int computerUses = 0;  // the part of `uses` by computer fighters
    int knockOuts = 0;
  };
  std::array<Counts, kKinds> counts{};

  static void Pickup(core::ItemType kind) { Add(kind, &Counts::pickups); }
  static void Use(core::ItemType kind, int playerIndex) {
    Add(kind, &Counts::uses);
    if (playerIndex >= 2) Add(kind, &Counts::computerUses);
  }
  static void KnockOut(core::ItemType kind) { Add(kind, &Counts::knockOuts); }
  const Counts& Of(core::ItemType kind) const { return counts[static_cast<size_t>(kind)]; }
  void Clear() { counts = {}; }
  // One line per kind: "bat  pickups 3  uses 2 (computer 1)  knock-outs 1".
  std::string Report() const;
  static const char* KindName(core::ItemType kind);

 private:
  static void Add(core::ItemType kind, int Counts::*field);
};

}  // namespace gear
