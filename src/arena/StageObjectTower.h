// One tower of a tower-defence stage. It throws back every wave enemy (team 1) that runs into it
// and loses 10 hit points to each one that does so while attacking; its health bar, borrowed
// from the in-match display, floats over it. A tower at 0 hit points changes nothing else.
#pragma once
#include "fighters/FighterDisplay.h"
#include "platform/scene/component.h"

namespace arena {

class StageObjectTower : public plat::Component {
  BRAWLER_COMPONENT(StageObjectTower)
 public:
  static constexpr float kAttackDamage = 10;
  static constexpr float kBarHeight = 3;  // the bar floats this far above the tower
  static constexpr int kWaveTeam = 1;

  float HP = 100;
  float force = 300;    // horizontal push given to an enemy that touches the tower
  float upforce = 100;  // upward part of that push
  float currentHP = 0;
  plat::Ref<fighters::HealthBar> hpUI;

  void Serialize(plat::Fields& f) override;
  void LateUpdate() override;
  void OnCollisionEnter(const plat::Collision& c) override;

  // Full hit points and a health bar (the match starts).
  void Ready();
  // Gives the health bar back (the match is over).
  void Clear();

 private:
  void ShowHP();
};

}  // namespace arena
