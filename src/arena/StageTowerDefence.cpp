/*
 * Passes the match's start and stop on to the towers, which borrow and return their health bars
 * then; empty slots are skipped.
 */
#include "arena/StageTowerDefence.h"

#include "arena/StageObjectTower.h"

namespace arena {

void StageTowerDefence::Serialize(plat::Fields& f) {
  Stage::Serialize(f);
  f("tower", tower);
}

void StageTowerDefence::Ready() {
  for (auto& t : tower)
    if (t) t->Ready();
}

void StageTowerDefence::Stop() {
  for (auto& t : tower)
    if (t) t->Clear();
}

}  // namespace arena
