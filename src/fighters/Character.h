// The root of a character model that a fighter wears: its clips grouped by AnimIndex (some with
// alternatives), the bare-hand weapon and the attack hit zone. The model's Animation player gets
// the clips when the model is created.
#pragma once
#include <string>
#include <vector>

#include "platform/scene/animation.h"
#include "platform/scene/component.h"
#include "platform/scene/template.h"

namespace fighters {

// The clips of one AnimIndex: Play picks one of them at random.
struct CharacterAnimInfo {
  int type = 0;  // for the designer's eye; the entry's place in the list is what counts
  std::vector<plat::AnimationClip> animation;
  void Serialize(plat::Fields& f) { f("type", type)("animation", animation); }
};

class Character : public plat::Component {
  BRAWLER_COMPONENT(Character)
 public:
  plat::Ref<plat::GameObject> defaultWeapon;   // carries an ItemDefault
  plat::Ref<plat::GameObject> attackCollider;  // trigger with an ItemCollider; on only while attacking
  std::vector<CharacterAnimInfo> animation;    // jumpup, jumpdown, attack, dance, ui_stand
  std::vector<std::string> animList;           // every clip the player holds, filled at creation

  void Serialize(plat::Fields& f) override;
  void Awake() override;

  // Plays one clip of the entry and answers its length; 0 when nothing was played.
  float Play(int animIndex);
  plat::Animation* player() const;

 private:
  bool registered_ = false;
  void RegisterClips();
};

}  // namespace fighters
