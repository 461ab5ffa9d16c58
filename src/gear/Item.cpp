/*
 * Links an item to the trigger volumes below it, and plays its clip, returning the length that
 * held items use as lock time.
 */
#include "gear/Item.h"

#include <vector>

#include "gear/ItemCollider.h"
#include "platform/scene/animation.h"
#include "platform/scene/game_object.h"

namespace gear {

void Item::Awake() {
  for (ItemCollider* c : ItemCollidersUnder(*gameObject())) c->SetItemBase(this);
}

float Item::PlayClip(float speed) {
  auto* anim = gameObject()->GetComponent<plat::Animation>();
  if (!anim || anim->clip.empty()) return 0;
  plat::AnimationState* state = anim->State(anim->clip);
  if (!state) return 0;
  const plat::AnimationClip* clip = anim->GetClip(anim->clip);
  const float length = clip ? clip->Length() : 0;
  anim->Stop();
  state->speed = speed;
  // Played backwards, a clip must start at its end to have anything to play.
  state->time = speed < 0 ? length : 0;
  anim->Play();
  return length;
}

}  // namespace gear
