/*
 * Decides whom an item may hit and delivers the push. Of copies the fighter's index and team,
 * Target checks an entering collider against them, and Hit pushes the fighter that Target
 * answered.
 */
#include "items/ItemHit.h"

#include "fighters/Player.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "presentation/Effect.h"
#include "presentation/EffectManager.h"

namespace items {

ItemOwner ItemOwner::Of(const fighters::Player* player, core::ItemType kind) {
  ItemOwner o;
  o.kind = kind;
  if (!player) return o;
  o.object = player->gameObject();
  o.index = player->playerIndex;
  o.team = player->team;
  return o;
}

fighters::Player* ItemOwner::Target(plat::Collider* collider, bool teamTest) const {
  // An owner made from a null player has no object and so hits nobody.
  if (!object || !collider) return nullptr;
  plat::GameObject* obj = collider->gameObject();
  if (!obj->CompareTag("Player") || obj == object.get()) return nullptr;
  auto* target = obj->GetComponent<fighters::Player>();
  if (!target || (teamTest && target->team == team)) return nullptr;
  return target;
}

bool ItemOwner::Hit(fighters::Player* target, const glm::vec3& source, float force, float upforce,
                    const glm::vec3* sparkFrom) const {
  const glm::vec3 at = target->gameObject()->position();
  glm::vec3 dir = at - source;
  dir.y = 0;
  // Only the horizontal direction counts, not the distance: an offset of (3, 2, 4) with force 10
  // gives a push of (6, upforce, 8).
  glm::vec3 push = fighters::SafeNormalize(dir) * force;
  push.y = upforce;
  if (!target->Push(index, push, true, false, true)) return false;
  // Noted only for a push that was taken, so a refused one leaves the earlier item on record for
  // the knock-out tally.
  target->lastPushItem = static_cast<int>(kind);
  if (sparkFrom)
    if (plat::GameObject* e = presentation::EffectManager::instance()->GetEffect(core::EffectType::Attack)) {
      e->SetPosition(at + fighters::SafeNormalize(*sparkFrom - at));
      if (auto* fx = e->GetComponent<presentation::Effect>()) fx->StartPlay(true);
    }
  return true;
}

}  // namespace items
