// What the fighter's three sources share (life cycle, motion, combat): the fixed heights and
// windows of a fighter's life and the managers it reaches when the scene has them.
#pragma once

#include <algorithm>
#include <cmath>
#include "core/GameConfig.h"
#include "core/TimeManager.h"
#include "core/game_scene.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "fighters/CameraController.h"
#include "fighters/Character.h"
#include "fighters/CharacterAbilityTable.h"
#include "fighters/CharacterList.h"
#include "fighters/CommonFunc.h"
#include "fighters/FighterDisplay.h"
#include "fighters/FighterMatch.h"
#include "gear/Item.h"
#include "gear/ItemCollider.h"
#include "gear/ItemDefault.h"
#include "gear/ItemTally.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "platform/services/services.h"
#include "presentation/Effect.h"
#include "presentation/EffectManager.h"
#include "presentation/SoundManager.h"

namespace fighters::player_detail {

inline constexpr float kDeathHeight = -10;
inline constexpr float kRescueHeight = -0.5f;
inline constexpr float kRescueClearHeight = 1;
inline constexpr float kFloorProbeHeight = -0.2f;
inline constexpr float kHopSkipTime = 0.1f;
inline constexpr float kRepeatPushWindow = 0.5f;
inline constexpr float kHitPointsPerAttack = 40;
inline constexpr float kRoutineStep = 0.016666f;

inline CharacterAbilityTable* Ability() { return CharacterAbilityTable::instance(); }

inline glm::vec3 Flat(glm::vec3 v) {
  v.y = 0;
  return v;
}

// An effect from the pool, placed and started with automatic return.
inline void PlayEffect(core::EffectType type, const glm::vec3& at) {
  plat::GameObject* e = presentation::EffectManager::instance()->GetEffect(type);
  if (!e) return;
  e->SetPosition(at);
  if (auto* fx = e->GetComponent<presentation::Effect>()) fx->StartPlay(true);
}

// The player's first games get the beginner's help; a party, played by several, gets none.
inline bool BeginnerGames() {
  if (auto* gpm = MatchController(); gpm && gpm->InParty()) return false;
  return data::UserDataManager::instance()->GetGameCount() < core::GameConfig::instance()->beginnerGameCount;
}

// The camera rig when the scene has one.
inline CameraController* CameraRig() { return CameraController::Find(); }

inline void LightTap(const plat::Component& by) {
  if (data::UserDataManager::instance()->GetVibState() != 0) return;
  if (auto* h = by.services().haptics) h->LightTap();
}



inline glm::vec3 TurnYaw(const glm::vec3& v, float degrees) {
  return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * v;
}

}  // namespace fighters::player_detail
