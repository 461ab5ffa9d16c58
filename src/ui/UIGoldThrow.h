// Coins that burst out of a result screen's gold icon and fly to the global gold counter, and the
// experience icon that flies to the experience bar. The counter shows the new gold (with its
// change) once the last coin has burst out; a scene without the thrower updates the bar at once.
#pragma once
#include <functional>
#include <vector>

#include "core/singleton.h"
#include "platform/scene/animation_curve.h"
#include "platform/scene/template.h"

namespace ui {

class UIGoldThrow : public core::SceneSingleton<UIGoldThrow> {
  BRAWLER_COMPONENT(UIGoldThrow)
 public:
  float firstFlyDistance = 60;  // pixels of the burst before the coins head for the counter
  float curveSpeed = 2;
  plat::AnimationCurve animationCurve{{0, 0, 0, 2}, {1, 1, 0, 0}};  // fast out, soft landing

  void Serialize(plat::Fields& f) override;
  void Update() override;
  void LateUpdate() override;

  // Coins for an amount: one each up to 9, then one per 5 up to 99, then one per 10 beyond 100
  // plus the odd tens and units; 100 throws 9, 99 throws 28, 1000 throws 99.
  static int CoinCount(int amount);

  // Throws the coins of `amount` from `item` (a copy of it per coin).
  void StartGold2(plat::GameObject* item, int amount);
  // A copy of `item` flies to the world position `target`; then `finish`.
  void StartExp(const glm::vec3& target, plat::GameObject* item, std::function<void()> finish);

  // The result screens' calls: through the scene's thrower, or straight to the bar without one.
  static void Throw(plat::GameObject* item, int amount);
  static void FlyExp(plat::GameObject* item, std::function<void()> finish);

  int coinsInFlight() const { return flying_; }
  int coinsThrown = 0;  // coins of the last throw

 private:
  plat::GameObject* Copy(plat::GameObject* item);
  void Fly(plat::GameObject* copy, const glm::vec3& to, std::function<void()> arrived);
  struct Burst {
    plat::Ref<plat::GameObject> coin;
    glm::vec3 to;
  };
  std::vector<Burst> burst_;                     // coins at the end of their burst
  std::vector<plat::Ref<plat::GameObject>> landed_;  // copies that arrived, destroyed after the frame's updates
  int flying_ = 0;     // coins still in their first leg
  int pending_ = 0;    // gold the coins in flight carry to the counter
};

}  // namespace ui
