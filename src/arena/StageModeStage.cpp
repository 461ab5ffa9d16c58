/*
 * Adds to a stage the bridge and the sliding motion that StageManager's stage change drives: the
 * bridge is shown first, then SetPosition places the next stage and Move slides each one.
 */
#include "arena/StageModeStage.h"

#include "fighters/MoveObject.h"
#include "platform/scene/animation.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"

namespace arena {

void StageModeStage::Serialize(plat::Fields& f) {
  Stage::Serialize(f);
  f("bridge", bridge)("bridgeEnterPos", bridgeEnterPos);
}

void StageModeStage::Awake() {
  if (plat::GameObject* b = bridge.get()) b->SetActive(false);
}

void StageModeStage::ShowBridge() {
  plat::GameObject* b = bridge.get();
  if (!b) {
    plat::Warn("{}: the stage has no bridge to show", gameObject()->name);
    return;
  }
  b->SetActive(true);
  if (auto* anim = b->GetComponent<plat::Animation>()) anim->Play(kBridgeClip);
}

void StageModeStage::Move(const glm::vec3& endPos, float waitTime) {
  plat::GameObject* o = stageObject.get();
  if (!o) return;
  auto* mover = o->GetComponent<fighters::MoveObject>();
  // The mover is added on the first slide and reused afterwards.
  if (!mover) mover = o->AddComponent<fighters::MoveObject>();
  // The routine runs on the mover, so this call returns at once and the caller has to wait out
  // waitTime itself.
  mover->StartRoutine(mover->Move(o->position(), endPos, waitTime));
}

void StageModeStage::SetPosition(const glm::vec3& pos) {
  if (plat::GameObject* o = stageObject.get()) {
    o->SetLocalPosition(pos);
    o->MarkTransformChanged();
  }
}

}  // namespace arena
