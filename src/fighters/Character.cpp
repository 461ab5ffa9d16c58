/*
 * Gathers the model's grouped clips into one Animation player and plays a random clip from a
 * requested group. Registration happens once, from Awake or from the first valid Play, whichever
 * comes first, so Play does not depend on Awake having run.
 */
#include "fighters/Character.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace fighters {

void Character::Serialize(plat::Fields& f) {
  f("defaultWeapon", defaultWeapon)("attackCollider", attackCollider)("animation", animation);
}

plat::Animation* Character::player() const { return gameObject()->GetComponent<plat::Animation>(); }

void Character::Awake() { RegisterClips(); }

void Character::RegisterClips() {
  if (registered_) return;
  registered_ = true;
  plat::Animation* anim = player();
  if (!anim) anim = gameObject()->AddComponent<plat::Animation>();
  anim->playAutomatically = false;
  anim->RemoveAllClips();
  for (const CharacterAnimInfo& entry : animation)
    for (const plat::AnimationClip& clip : entry.animation) anim->AddClip(clip, clip.name);
  animList.clear();
  for (const plat::AnimationClip& clip : anim->clips) animList.push_back(clip.name);
}

// An index outside the list returns before Stop, so the current clip keeps playing, whereas a
// valid entry without clips stops it and returns 0.
float Character::Play(int animIndex) {
  if (animIndex < 0 || animIndex >= static_cast<int>(animation.size())) return 0;
  RegisterClips();
  plat::Animation* anim = player();
  const auto& clips = animation[static_cast<size_t>(animIndex)].animation;
  if (!anim) return 0;
  anim->Stop();
  if (clips.empty()) return 0;
  // The upper bound is exclusive: three clips give 0, 1 or 2.
  const int i = scene()->random().Range(0, static_cast<int>(clips.size()));
  const plat::AnimationClip& clip = clips[static_cast<size_t>(i)];
  anim->Play(clip.name);
  return clip.Length();
}

}  // namespace fighters
