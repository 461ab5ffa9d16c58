// How big a match is, as its start knows it, and the engine's shared room that match needs:
// each subsystem reserves its own room from the size and adds its share of the shared room, so
// no single place knows everyone's capacities.
#pragma once
#include <cstddef>

namespace core {

struct MatchSize {
  int fighters = 0;  // every fighter the match can field at once: team mates and wave fighters too
  // At least one, for the shares counted per fighter.
  std::size_t perFighter() const { return fighters > 1 ? static_cast<std::size_t>(fighters) : 1; }
};

// Added up over the subsystems, then reserved in the engine once.
struct MatchRoom {
  std::size_t physicsPieces = 0;  // colliders that come and go: triggers, thrown and laid objects
  std::size_t routines = 0;       // routines in flight at once
};

}  // namespace core
