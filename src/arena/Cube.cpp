/*
 * Turns a stage block into falling debris. While the cube is whole, LateUpdate compares its body's
 * velocity with the one kept from the frame before, and the floor part below with the height first
 * seen; either can trigger Break, as can a call to StartBroken. Break clones the object and makes
 * pieces of the clones and of itself. The broken flag ties this together: it stops pieces from
 * shattering again and lets them be removed once they have fallen.
 */
#include "arena/Cube.h"

#include "arena/Stage.h"
#include "core/game_scene.h"
#include "data/UserDataManager.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/scene/game_object.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene.h"
#include "platform/services/services.h"

namespace arena {

void Cube::Serialize(plat::Fields& f) {
  f("cubeType", type)("breakAmount", breakAmount)("finishColor", finishColor)("currentColor", currentColor);
}

plat::RigidBody* Cube::body() const { return gameObject()->GetComponent<plat::RigidBody>(); }

void Cube::SetStage(Stage* s) { stage = s; }

void Cube::Awake() {
  if (auto* rb = body()) {
    vel = rb->velocity();
    rb->SetKinematic(true);
  }
}

void Cube::LateUpdate() {
  plat::RigidBody* rb = body();
  const glm::vec3 now = rb ? rb->velocity() : glm::vec3(0);
  // The length of the change counts, whatever its direction: from rest to (0, 3, 4) is 5 and
  // breaks, to (3, 0, 0) is 3 and does not.
  if (!broken && glm::length(now - vel) > kBreakSpeedJump) Break();
  // Read again because Break may just have released and pushed the body.
  vel = rb ? rb->velocity() : glm::vec3(0);
  if (broken && !destroyStart && gameObject()->position().y < kRemoveHeight) scene()->Destroy(gameObject());
  if (!broken) WatchFloor();
}

void Cube::WatchFloor() {
  if (!floorLooked_) {
    const glm::vec3 at = gameObject()->position();
    // Set before the ray, so a miss is not retried: such a cube watches no floor until Reset.
    floorLooked_ = true;
    plat::Scene& s = *scene();
    plat::RaycastHit hit;
    if (plat::Physics::Raycast(s, at, {0, -1, 0}, kFloorLookDown, plat::PhysicsWorld::LayerMask(s, {"Floor"}), &hit) &&
        hit.gameObject) {
      floorBelow_ = hit.gameObject;
      floorHeight_ = hit.gameObject->position().y;
    }
    return;
  }
  const plat::GameObject* floor = floorBelow_.get();
  // A floor part found at height 2 breaks the cube once it is below 1.5.
  if (floor && floor->position().y < floorHeight_ - kFloorSinkToBreak) Break();
}

bool Cube::CheckBroken() const { return broken || glm::length(vel) >= kMovingSpeed; }

void Cube::StartBroken() {
  // Break has no guard of its own; a second call would clone the pieces again.
  if (broken) return;
  Break();
  auto* user = data::UserDataManager::instance();
  if (user && user->GetVibState() == 0)  // 0: the player allows vibration
    if (auto* h = services().haptics) h->LightTap();
}

void Cube::MakePiece(plat::GameObject* o, const glm::vec3& scale) {
  plat::Random& random = scene()->random();
  o->SetLocalScale(scale);
  o->MarkTransformChanged();
  if (auto* c = o->GetComponent<plat::Collider>()) c->SetEnabled(false);
  if (auto* rb = o->GetComponent<plat::RigidBody>()) {
    rb->SetUseGravity(true);
    rb->SetKinematic(false);
    rb->AddForce({random.Range(-100.0f, 100.0f), random.Range(100.0f, 150.0f), -50.0f}, plat::ForceMode::Force);
  }
  o->layer = scene()->LayerIndex("Broken");
  o->tag = "Broken";
  if (auto* cube = o->GetComponent<Cube>()) cube->broken = true;
}

void Cube::Break() {
  plat::GameObject* self = gameObject();
  if (auto* r = self->GetComponent<plat::MeshRenderer>()) r->visible = true;
  if (auto* c = self->GetComponent<plat::Collider>()) c->SetEnabled(false);
  if (auto* rb = body()) {
    rb->SetUseGravity(true);
    rb->SetKinematic(false);
  }
  const glm::vec3 pieceScale = self->localScale() * kPieceScale;
  const glm::vec3 at = self->position();
  broken = true;  // copies made from here on are pieces, never whole cubes
  // The cube itself is the last piece, so the loop starts at 1: a breakAmount of 4 asks for three
  // copies, and 1 for none.
  for (int i = 1; i < breakAmount; ++i) {
    plat::GameObject* copy = scene()->Clone(self, self->parent());
    if (!copy) continue;
    copy->SetPosition(at);
    if (auto* piece = copy->GetComponent<Cube>()) piece->currentColor = currentColor;
    MakePiece(copy, pieceScale);
  }
  MakePiece(self, pieceScale);
}

void Cube::Reset() {
  if (auto* c = gameObject()->GetComponent<plat::Collider>()) c->SetEnabled(true);
  if (auto* rb = body()) {
    rb->SetUseGravity(false);
    rb->SetKinematic(true);
    rb->SetVelocity(glm::vec3(0));
    rb->SetAngularVelocity(glm::vec3(0));
  }
  gameObject()->tag = "Cube";
  // Matches the zeroed body, so the next LateUpdate sees no jump.
  vel = glm::vec3(0);
  broken = destroyStart = isAnswerCube = isFeverGold = false;
  floorLooked_ = false;  // stood anew: its floor is looked for again
  floorBelow_.Reset();
}

void Cube::LoadStage() {
  gameObject()->SetActive(true);
  StartRoutine(ShowMotion());
}

plat::Routine Cube::ShowMotion() {
  plat::GameObject* o = gameObject();
  plat::Random& random = scene()->random();
  const glm::vec3 start = o->position();
  // The cube flies outward from x = 0: at x = 2 it aims 4 to 5 further along x, at x = -2 as far
  // the other way, and at 0 straight up.
  const float s = start.x > 0 ? 1.0f : (start.x < 0 ? -1.0f : 0.0f);
  const glm::vec3 target = start + glm::vec3(random.Range(4 * s, 5 * s), random.Range(1.0f, 3.0f), 0);
  float elapsed = 0;
  while (glm::distance(o->position(), target) >= 0.1f && elapsed < 3) {
    // Each step covers a fifth of what is left, so a target 5 away is within 0.1 after 18 steps;
    // the limit of 3 on elapsed ends a motion that does not get there.
    o->SetPosition(o->position() + (target - o->position()) * 0.2f);
    co_await plat::WaitForSeconds{kStep};
    elapsed += kStep;
  }
  elapsed = 0;
  while (glm::distance(o->position(), start) >= 0.01f && elapsed < 3) {
    o->SetPosition(o->position() + (start - o->position()) * 0.2f);
    co_await plat::WaitForSeconds{kStep};
    elapsed += kStep;
  }
  // The easing stops just short of the start, so the last remainder is removed here.
  o->SetPosition(start);
}

void Cube::ShowFinishColor(float time) { StartRoutine(FinishColorLater(time * 0.1f)); }

plat::Routine Cube::FinishColorLater(float seconds) {
  co_await plat::WaitForSeconds{seconds};
  // Read after the wait, so a finish colour set meanwhile is the one used.
  currentColor = finishColor;
}

}  // namespace arena
