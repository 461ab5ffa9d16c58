/*
 * Builds inactive copies of the effect templates and lends them out by kind. Every copy comes from
 * CreateEffect, which files it under the kind its Effect component reports and counts it;
 * GetEffect takes from the front of that kind's pool and ReturnEffect puts back at the end.
 * ReserveForMatch must top the pools up before it adds its routines, because InFlight counts the
 * copies that exist by then.
 */
#include "presentation/EffectManager.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "presentation/Effect.h"

namespace presentation {

void EffectManager::Awake() {
  SceneSingleton::Awake();
  if (instance() != this) return;
  InitEffect();
}

void EffectManager::InitEffect() {
  if (initialised_) return;
  initialised_ = true;
  for (const std::string& path : EffectList) CreateEffect(path, kInitialCount);
}

void EffectManager::CreateEffect(const std::string& effectObj, int count) {
  for (int i = 0; i < count; ++i) {
    plat::GameObject* copy = scene()->Instantiate(effectObj, gameObject());
    if (!copy) return;  // logged by the scene
    auto* effect = copy->GetComponent<Effect>();
    if (!effect) {
      plat::Error("{}: the effect template has no Effect", effectObj);
      // Dropped before it is counted or pooled. Further copies of this template would fail the
      // same way, so the loop ends here.
      scene()->DestroyImmediate(copy);
      return;
    }
    copy->SetActive(false);
    // emplace keeps the first path seen for a kind, so a second template of the same kind adds
    // copies to the pool but is not used to refill it.
    templates_.emplace(effect->effectType, effectObj);
    inFlightPerFighter_[effect->effectType] = effect->inFlightPerFighter;
    ++copies_[effect->effectType];
    EffectPool[effect->effectType].push_back(copy);
  }
}

namespace {
int InFlightOf(float perFighter, int fighters) {
  // Rounds up: 0.5 per fighter with 5 fighters is 2.5, so 3 copies.
  return static_cast<int>(std::ceil(perFighter * static_cast<float>(fighters)));
}
}  // namespace

void EffectManager::StockSpares(int fighters) {
  Effect* any = nullptr;
  // CreateEffect may emplace into templates_ during this walk; inserting in a map leaves its
  // iterators and the path reference valid.
  for (const auto& [type, path] : templates_) {
    const int inFlight = InFlightOf(inFlightPerFighter_[type], fighters);
    // Made and woken now, waiting in the pool: one taken mid-match only turns on.
    if (const int spares = inFlight - CopyCount(type); spares > 0) CreateEffect(path, spares);
    // The pool takes every copy back without growing.
    std::vector<plat::GameObject*>& pool = EffectPool[type];
    pool.reserve(static_cast<size_t>(std::max(inFlight, CopyCount(type))));
    if (!any && !pool.empty()) any = pool.front()->GetComponent<Effect>();
  }
  // Every effect in flight waits in a routine to come back to its pool.
  if (any) any->StockReturnFrames(InFlight(fighters));
}

void EffectManager::ReserveForMatch(const core::MatchSize& size, core::MatchRoom& room) {
  StockSpares(size.fighters);
  room.routines += static_cast<size_t>(InFlight(size.fighters));
}

int EffectManager::InFlight(int fighters) const {
  int n = 0;
  // With 10 copies made and only 4 needed the kind counts 10, since GetEffect can hand out all of
  // them.
  for (const auto& [type, perFighter] : inFlightPerFighter_) n += std::max(InFlightOf(perFighter, fighters), CopyCount(type));
  return n;
}

const std::string& EffectManager::GetEffectObject(core::EffectType type) const {
  static const std::string none;
  auto it = templates_.find(type);
  return it == templates_.end() ? none : it->second;
}

plat::GameObject* EffectManager::GetEffect(core::EffectType type) {
  auto it = EffectPool.find(type);
  if (it == EffectPool.end()) return nullptr;
  if (it->second.empty()) CreateEffect(GetEffectObject(type), 1);
  if (it->second.empty()) return nullptr;
  plat::GameObject* e = it->second.front();
  it->second.erase(it->second.begin());
  e->SetActive(true);
  return e;
}

void EffectManager::ReturnEffect(plat::GameObject* effect) {
  if (!effect) return;
  auto* e = effect->GetComponent<Effect>();
  const core::EffectType type = e ? e->effectType : core::EffectType::None;
  effect->SetActive(false);
  effect->SetParent(gameObject(), false);
  auto it = EffectPool.find(type);
  // For a kind with no pool the object just stays inactive under the manager.
  if (it == EffectPool.end()) return;
  // An effect returned twice (a timed return and an automatic one) stands in its pool once.
  for (plat::GameObject* idle : it->second)
    if (idle == effect) return;
  it->second.push_back(effect);
}

int EffectManager::CopyCount(core::EffectType type) const {
  auto it = copies_.find(type);
  return it == copies_.end() ? 0 : it->second;
}

}  // namespace presentation
