/*
 * Holds fighter tuning values and reads the per-level lists by a level that starts at 1.
 * CoveredLevels tells how far the six force lists all reach.
 */
#include "fighters/CharacterAbilityTable.h"

#include <algorithm>


namespace fighters {

void CharacterAbilityTable::Serialize(plat::Fields& f) {
  f("attackLoadTime", attackLoadTime)("attackDuration", attackDuration)("jumpForce", jumpForce)(
      "pushForce", pushForce)("pushUpForce", pushUpForce)("attackForce", attackForce)("attackUpForce", attackUpForce)(
      "defenceForce", defenceForce)("defenceUpForce", defenceUpForce)("attackForceMin", attackForceMin)(
      "attackUpForceMin", attackUpForceMin)("defaultDropSpeedDown", defaultDropSpeedDown)(
      "defaultMoveTime", defaultMoveTime)("defaultMoveSpeed", defaultMoveSpeed)("pushRecoverTime", pushRecoverTime)(
      "pushRecoverVelocity", pushRecoverVelocity)("attackCollisionWaitTime", attackCollisionWaitTime)(
      "aIAttackTimeTerm", aIAttackTimeTerm);
}

// With three values, level 3 reads index 2, while levels 0 and 4 give the neutral 1 instead of
// reading outside the list.
float CharacterAbilityTable::Lookup(const std::vector<float>& values, int lv) {
  if (lv < 1 || lv > static_cast<int>(values.size())) return 1;
  return values[static_cast<size_t>(lv - 1)];
}

// The shortest list decides: five lists of 10 and one of 8 give 8.
int CharacterAbilityTable::CoveredLevels() const {
  size_t n = attackForce.size();
  for (const auto* v : {&attackUpForce, &defenceForce, &defenceUpForce, &attackForceMin, &attackUpForceMin})
    n = std::min(n, v->size());
  return static_cast<int>(n);
}

}  // namespace fighters
