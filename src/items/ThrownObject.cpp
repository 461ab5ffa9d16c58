/*
 * Launching puts a copy of a template into the scene, turned like the thrower, and lists it with
 * the match floor; SetThrower gives it owner, direction and speed, and Update then carries it
 * until its time limit destroys it.
 */
#include "items/ThrownObject.h"

#include "arena/MatchFloor.h"
#include "fighters/CommonFunc.h"
#include "fighters/Player.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"

namespace items {

void ThrownObject::Update() {
  const float dt = time().deltaTime;
  plat::GameObject* o = gameObject();
  // The step scales with frame time: a moveDir of length 1 at speed 10 covers 0.2 in a 0.02 s
  // frame.
  o->SetPosition(o->position() + moveDir * dt * moveSpeed);
  liveTime += dt;
  if (liveTime > LiveLimit()) scene()->Destroy(o);
}

glm::vec3 ThrownObject::Facing(const fighters::Player* thrower) {
  glm::vec3 f = thrower->gameObject()->forward();
  f.y = 0;
  return fighters::CommonFunc::GetVectorFromDegree(fighters::CommonFunc::GetDegree(f));
}

void ThrownObject::SetThrower(fighters::Player* thrower, core::ItemType kind, const glm::vec3& dir, float speed) {
  player = thrower;
  owner_ = ItemOwner::Of(thrower, kind);
  moveDir = dir;
  moveSpeed = speed;
}

ThrownObject* ThrownObject::LaunchObject(plat::Component& from, const std::string& templatePath, float height,
                                         fighters::Player* thrower) {
  plat::Scene& s = *from.scene();
  plat::GameObject* o = s.Instantiate(templatePath);
  if (!o) return nullptr;
  auto* thrown = o->GetComponent<ThrownObject>();
  // The copy is already in the scene here, so it has to be destroyed before null is returned.
  if (!thrown) {
    plat::Warn("{}: the template {} throws nothing", from.gameObject()->name, templatePath);
    s.Destroy(o);
    return nullptr;
  }
  const glm::vec3 p = from.gameObject()->position();
  o->SetPosition({p.x, height, p.z});
  o->SetRotation(thrower->gameObject()->rotation());
  if (auto* floor = arena::MatchOnFloor()) floor->AddThrow(o);
  return thrown;
}

}  // namespace items
