// The fighters' shared tuning: forces, times and thresholds every fighter reads, and the per-level
// attack and defence arrays. Levels are 1-based; a level outside an array reads the neutral 1.
//
// The defaults below are the values the game was balanced with (see assets/Prefabs/TUNING.md for
// the reasoning). Forces are applied once in the continuous mode: velocity change = force × 0.02
// ÷ mass, and a fighter's body has mass 2, so 100 force units change its speed by 1 unit/s.
#pragma once
#include <vector>

#include "core/singleton.h"
#include "platform/scene/template.h"

namespace fighters {

class CharacterAbilityTable : public core::SceneSingleton<CharacterAbilityTable> {
  BRAWLER_COMPONENT(CharacterAbilityTable)
 public:
  float attackLoadTime = 3;      // gauge from empty to full
  float attackDuration = 0.5f;   // kept in the record; an attack lasts as long as its clip
  float jumpForce = 700;         // 7 units/s up: a hop of about 2.5 units under gravity 9.81
  float pushForce = 300;         // body bump, horizontal
  float pushUpForce = 500;       // body bump, upward
  // Per level (element lv - 1); the scene sets them (Scenes/Pieces/Fighters).
  std::vector<float> attackForce;
  std::vector<float> attackUpForce;
  std::vector<float> defenceForce;
  std::vector<float> defenceUpForce;
  std::vector<float> attackForceMin;
  std::vector<float> attackUpForceMin;
  float defaultDropSpeedDown = 0.5f;  // kept in the record; the wing carries its own factor
  float defaultMoveTime = 1;          // one steering impulse lasts 1 s
  float defaultMoveSpeed = 5;         // and starts at 5 units/s, slowing to 0: 2.5 units
  float pushRecoverTime = 0.2f;
  float pushRecoverVelocity = 80;     // kept in the record
  float attackCollisionWaitTime = 0.2f;
  float aIAttackTimeTerm = 1;

  void Serialize(plat::Fields& f) override;

  float GetAttackForce(int lv) const { return Lookup(attackForce, lv); }
  float GetAttackForceMin(int lv) const { return Lookup(attackForceMin, lv); }
  float GetAttackUpForce(int lv) const { return Lookup(attackUpForce, lv); }
  float GetAttackUpForceMin(int lv) const { return Lookup(attackUpForceMin, lv); }
  float GetDefenceForce(int lv) const { return Lookup(defenceForce, lv); }
  float GetDefenceUpForce(int lv) const { return Lookup(defenceUpForce, lv); }

  // The level lookup: element lv - 1, or 1 for a level below 1 or past the array's end.
  static float Lookup(const std::vector<float>& values, int lv);
  // The highest level every one of the six arrays covers.
  int CoveredLevels() const;
};

}  // namespace fighters
