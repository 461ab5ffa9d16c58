// What every item hit shares: which fighter a volume's entry may hit (the tag, not the owner,
// the team rule) and the push itself (an item push: no defence, no beginner adjustment, the
// pusher credited) with the spark where it lands.
#pragma once
#include <glm/glm.hpp>

#include "core/GameTypes.h"
#include "platform/scene/object.h"

namespace plat {
class Collider;
class GameObject;
}
namespace fighters { class Player; }

namespace items {

// The fighter whose items or thrown objects hit, as it was when it threw: a thrown missile or a
// laid mine keeps hitting for its thrower's side after the thrower died.
struct ItemOwner {
  plat::Ref<plat::GameObject> object;
  int index = 0;
  int team = 0;
  core::ItemType kind = core::ItemType::bat;  // which item hits, for the tally of knock-outs

  static ItemOwner Of(const fighters::Player* player, core::ItemType kind);
  explicit operator bool() const { return static_cast<bool>(object); }

  // The fighter that entered with `collider`, when this owner's item may hit it: tagged
  // "Player", not the owner itself, and (with `teamTest`) of another team.
  fighters::Player* Target(plat::Collider* collider, bool teamTest) const;
  // Pushes `target` away from `source` (height ignored) by `force`, lifting it by `upforce`.
  // When the push is taken and `sparkFrom` is given, an Attack spark is placed one unit from the
  // target toward it. Answers whether the push was taken.
  bool Hit(fighters::Player* target, const glm::vec3& source, float force, float upforce,
           const glm::vec3* sparkFrom) const;
};

}  // namespace items
