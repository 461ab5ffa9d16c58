/*
 * Throws the boomerang by swapping two models, one in the hand and one on a flight clip, instead
 * of making a new object. Attack stores the thrower's heading, starts the clip and starts a timer
 * of the clip's length that puts the item away. LateUpdate holds the flight path to that heading
 * meanwhile, and touches reported by the colliders arrive in OnCollision.
 */
#include "items/ItemBoomerang.h"

#include "core/TimeManager.h"
#include "fighters/CommonFunc.h"
#include "fighters/Player.h"
#include "gear/ItemCollider.h"
#include "items/ItemHit.h"
#include "items/ThrownObject.h"
#include "platform/scene/animation.h"
#include "platform/scene/game_object.h"

namespace items {

void ItemBoomerang::Awake() {
  gear::Item::Awake();
  for (gear::ItemCollider* v : gear::ItemCollidersUnder(*gameObject())) v->SetICollider(this);
  ShowInHand();
}

void ItemBoomerang::ShowInHand() {
  if (boomerang) boomerang->SetActive(false);
  if (boomerangReady) boomerangReady->SetActive(true);
}

void ItemBoomerang::OnEnable() {
  ShowInHand();
  // The pivot may still be turned to the heading of the last throw, so each enabling sets it
  // straight.
  if (plat::GameObject* base = boomerangBase.get()) {
    base->SetLocalRotation(glm::quat(1, 0, 0, 0));
    base->MarkTransformChanged();
  }
}

bool ItemBoomerang::flying() const { return boomerang && boomerang->activeSelf(); }

float ItemBoomerang::Attack(fighters::Player* owner) {
  if (owner) throwYaw_ = fighters::CommonFunc::GetDegree(ThrownObject::Facing(owner));
  if (boomerangReady) boomerangReady->SetActive(false);
  float length = 0;
  if (plat::GameObject* flyer = boomerang.get()) {
    flyer->SetActive(true);
    LateUpdate();  // on its path from the first step
    if (auto* anim = flyer->GetComponent<plat::Animation>()) {
      anim->Stop();
      anim->Play();
      if (const plat::AnimationClip* clip = anim->GetClip(anim->clip)) length = clip->Length();
    }
  }
  StartRoutine(core::ShowWait(length, [this] { gameObject()->SetActive(false); }));
  return 0;
}

void ItemBoomerang::LateUpdate() {
  if (!flying()) return;
  // Sets the world rotation again each frame, so a holder who turns does not swing the path round
  // with it.
  if (plat::GameObject* base = boomerangBase.get())
    base->SetRotation(glm::angleAxis(glm::radians(throwYaw_), glm::vec3(0, 1, 0)));
}

void ItemBoomerang::OnCollision(plat::Collider* collider) {
  const ItemOwner owner = ItemOwner::Of(holder(), itemType);
  if (fighters::Player* target = owner.Target(collider, true)) {
    // The push goes away from the item's own object, not from the flying model.
    const glm::vec3 hand = gameObject()->position();
    owner.Hit(target, hand, force, upforce, &hand);
  }
}

}  // namespace items
