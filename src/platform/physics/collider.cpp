/*
 * Registers colliders with the physics world and builds their Bullet shapes. Enabling a collider
 * adds it to the scene's world; disabling, destroying or deleting it takes it out, and the world
 * then calls BuildShape whenever kind, dimensions or scale differ from what was last built.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_internal.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"

namespace plat {

namespace {
// Raises NaN, infinite, negative and tiny sizes to 1e-4, so no degenerate shape reaches Bullet.
float Positive(float v) { return std::isfinite(v) && v > 1e-4f ? v : 1e-4f; }
}  // namespace

void Collider::ShapeDeleter::operator()(btCollisionShape* s) const { delete s; }

// RemoveCollider clears world_, so whichever of the three exits runs first does the work and the
// others do nothing.
Collider::~Collider() {
  if (world_) world_->RemoveCollider(this);
}

RigidBody* Collider::attachedRigidbody() const {
  for (const GameObject* g = gameObject(); g; g = g->parent())
    if (auto* rb = g->GetComponent<RigidBody>()) return rb;
  return nullptr;
}

void Collider::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Of(*scene())) w->impl().AddCollider(this);
}

void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(this);
}

void Collider::OnDestroy() {
  if (world_) world_->RemoveCollider(this);
}

void Collider::SerializeCommon(Fields& f) { f("isTrigger", isTrigger)("center", center); }

btCollisionShape* Collider::BuildShape(const glm::vec3& s) {
  const glm::vec4 d = dimensions();
  switch (shapeKind()) {
    case Shape::Sphere: return new btSphereShape(Positive(d.x * std::max({s.x, s.y, s.z})));
    case Shape::Box: {
      const btVector3 half(Positive(std::abs(d.x) * 0.5f * s.x), Positive(std::abs(d.y) * 0.5f * s.y),
                           Positive(std::abs(d.z) * 0.5f * s.z));
      auto* box = new btBoxShape(half);
      // The default margin (0.04) would round small boxes; keep it below a fifth of the side.
      const float smallest = std::min({half.x(), half.y(), half.z()});
      // At a half side of 0.2 this formula meets the default margin of 0.04; a half side of 0.05
      // gets 0.01.
      if (smallest < 0.2f) box->setMargin(std::max(smallest * 0.2f, 1e-5f));
      return box;
    }
    case Shape::Capsule: {
      const int axis = std::clamp(static_cast<int>(d.z), 0, 2);
      const float radial = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
      const float r = Positive(d.x * radial);
      // Height includes both caps: radius 0.5 and height 2 leave 1. A capsule wider than it is
      // tall gets 0 and is a ball.
      const float h = std::max(Positive(d.y * s[axis]) - 2 * r, 0.0f);  // the straight part
      if (axis == 0) return new btCapsuleShapeX(r, h);
      if (axis == 2) return new btCapsuleShapeZ(r, h);
      return new btCapsuleShape(r, h);
    }
  }
  return new btSphereShape(0.5f);
}

void SphereCollider::Serialize(Fields& f) {
  SerializeCommon(f);
  f("radius", radius);
}

void BoxCollider::Serialize(Fields& f) {
  SerializeCommon(f);
  f("size", size);
}

void CapsuleCollider::Serialize(Fields& f) {
  SerializeCommon(f);
  f("radius", radius)("height", height)("direction", direction);
}

}  // namespace plat
