#include "items/FireBall.h"

#include "fighters/Player.h"
#include "gear/ItemCollider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "presentation/Effect.h"
#include "presentation/EffectManager.h"

namespace items {

void FireBall::Awake() {
  rigidBody = gameObject()->GetComponent<plat::RigidBody>();
  for (gear::ItemCollider* v : gear::ItemCollidersUnder(*gameObject())) v->SetICollider(this);
  // The ball's solid body is on a layer of its own that does not meet fighters' bodies (set
  // before its body joins the world); its hit volume keeps its own layer.
  plat::Scene& s = *scene();
  gameObject()->layer = s.LayerIndex("Fireball");
  if (auto* world = plat::PhysicsWorld::Of(s)) world->SetLayerCollision(gameObject()->layer, s.LayerIndex("Player"), false);
}

void FireBall::Throw(fighters::Player* thrower, const glm::vec3& dir, float speed, float force, float upForce) {
  SetThrower(thrower, core::ItemType::fireball, dir, speed);
  attackFoce = force;
  attackUpForce = upForce;
  if (rigidBody) rigidBody->SetVelocity(moveDir * moveSpeed);
}

void FireBall::Update() {
  ThrownObject::Update();
  if (collisionTime > 0) {
    collisionTime -= time().deltaTime;
    if (collisionTime <= 0) collisionSkip = false;
  }
}

void FireBall::LateUpdate() {
  plat::RigidBody* rb = rigidBody.get();
  if (!rb) return;
  const glm::vec3 v = rb->velocity();
  // A ball that stalled (no horizontal speed) keeps none rather than turning NaN.
  glm::vec3 flat = fighters::SafeNormalize({v.x, 0, v.z}) * moveSpeed;
  flat.y = v.y;
  rb->SetVelocity(flat);
}

void FireBall::OnCollisionEnter(const plat::Collision& c) {
  if (collisionSkip || !c.gameObject || !c.gameObject->CompareTag("Floor")) return;
  collisionTime = 0.1f;
  collisionSkip = true;
  if (rigidBody) rigidBody->AddForce({0, jumpForce, 0});
  if (plat::GameObject* e = presentation::EffectManager::instance()->GetEffect(core::EffectType::Jump)) {
    e->SetPosition(c.contactCount > 0 ? c.contacts[0].point : gameObject()->position());
    if (auto* fx = e->GetComponent<presentation::Effect>()) fx->StartPlay(true);
  }
}

void FireBall::OnCollision(plat::Collider* collider) {
  if (fighters::Player* target = owner_.Target(collider, true)) {
    const glm::vec3 at = gameObject()->position();
    owner_.Hit(target, at, attackFoce, attackUpForce, &at);
  }
}

}  // namespace items
