// Keeps a pool of ready copies of every effect kind, hands them out active and takes them back
// inactive, so that no effect is created or destroyed in ordinary play: ten copies per kind at
// start, one more whenever a kind runs dry (taken from the spares built at a match start).
#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "core/MatchSize.h"
#include "core/singleton.h"
#include "platform/scene/template.h"

namespace presentation {

class EffectManager : public core::SceneSingleton<EffectManager> {
  BRAWLER_COMPONENT(EffectManager)
 public:
  static constexpr int kInitialCount = 10;

  std::vector<std::string> EffectList;  // effect template paths, one per kind
  std::map<core::EffectType, std::vector<plat::GameObject*>> EffectPool;  // idle copies, first out first

  void Serialize(plat::Fields& f) override { f("EffectList", EffectList); }
  void Awake() override;

  void InitEffect();
  // Makes `count` inactive copies of the template and adds them to the pool of its kind.
  void CreateEffect(const std::string& effectObj, int count);
  // The template of that kind, or empty.
  const std::string& GetEffectObject(core::EffectType type) const;
  // An active copy of that kind, or nullptr when the kind has no pool.
  plat::GameObject* GetEffect(core::EffectType type);
  void ReturnEffect(plat::GameObject* effect);
  // Has copies of each kind built ahead (asleep, outside the pools) up to what a match of that
  // many fighters has in flight at once (the kind's inFlightPerFighter), so that a kind running
  // dry during play builds nothing; called at a match start.
  void StockSpares(int fighters);
  // How many effects a match of that many fighters has in flight at once, all kinds together.
  int InFlight(int fighters) const;
  // A match start: the spares stocked, and a routine for each effect in flight on its way back.
  void ReserveForMatch(const core::MatchSize& size, core::MatchRoom& room);

  // Copies of a kind in existence (idle and handed out), for the debug overlay and tests.
  int CopyCount(core::EffectType type) const;

 private:
  bool initialised_ = false;
  std::map<core::EffectType, std::string> templates_;
  std::map<core::EffectType, int> copies_;
  std::map<core::EffectType, float> inFlightPerFighter_;
};

}  // namespace presentation
