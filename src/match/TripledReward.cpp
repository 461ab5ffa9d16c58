/*
 * Adds the outstanding share of a tripled reward, skipping amounts that are not positive.
 */
#include "match/TripledReward.h"

#include "data/UserDataManager.h"

namespace match {

MatchReward PayTripledReward(const MatchReward& paid) {
  if (auto* user = data::UserDataManager::instance()) {
    if (2 * paid.exp > 0) {
      user->AddExp(2 * paid.exp);
      user->UpgradeGrade();
    }
    if (2 * paid.gold > 0) user->AddGold(2 * paid.gold);
  }
  // With 5 gold paid, 10 more are added and 15 returned.
  return {3 * paid.gold, 3 * paid.exp};
}

}  // namespace match
