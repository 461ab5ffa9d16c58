#include "platform/physics/rigid_body.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "platform/scene/log.h"
#include "platform/physics/physics_internal.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"

namespace plat {

namespace {

// Drag as game data gives it (per second, any size) to Bullet's damping (0..1): Bullet scales
// velocity by (1 − damping)^step, we want 1 ÷ (1 + drag × step) per step.
float DragToDamping(float drag, float step) {
  // Written as !(x > 0) so that NaN also ends here, as no damping.
  if (!(drag > 0) || !(step > 0)) return 0;
  // The exponent −1 ÷ step cancels the power of step that Bullet applies. With drag 1 and step
  // 0.02, keep is 1.02^−50 ≈ 0.372 and the damping 0.628; Bullet's 0.372^0.02 then gives back 1 ÷
  // 1.02 per step.
  const double keep = std::pow(1.0 + static_cast<double>(drag) * step, -1.0 / step);
  return static_cast<float>(std::clamp(1.0 - keep, 0.0, 1.0));
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// OnDisable and OnDestroy hold the same guarded call; whichever of the three runs while body_ is
// still set takes the body out.
RigidBody::~RigidBody() {
  if (body_) body_->world->RemoveBody(this);
}

void RigidBody::Serialize(Fields& f) {
  f("mass", mass)("useGravity", useGravity)("isKinematic", isKinematic)("drag", drag)("angularDrag", angularDrag);
  f("freezeRotationX", freezeRotationX)("freezeRotationY", freezeRotationY)("freezeRotationZ", freezeRotationZ);
  f("freezePositionX", freezePositionX)("freezePositionY", freezePositionY)("freezePositionZ", freezePositionZ);
  if (f.reading()) {
    // A body the solver cannot move sensibly: no mass, a negative one, or one that makes every push
    // vanish; drags outside what damping can mean.
    if (!std::isfinite(mass) || mass <= 0 || mass > kMaxMass)
      f.Fail(fmt::format("mass {} is outside its range (above 0, at most {})", mass, kMaxMass));
    for (auto [name, value] : {std::pair{"drag", drag}, std::pair{"angularDrag", angularDrag}})
      if (!std::isfinite(value) || value < 0 || value > kMaxDrag)
        f.Fail(fmt::format("{} {} is outside its range (0 to {})", name, value, kMaxDrag));
    // Shorthand for all three rotation axes.
    const bool present = f.json().is_object() && f.json().contains("freezeRotation");
    bool all = false;
    f("freezeRotation", all);
    if (present) freezeRotationX = freezeRotationY = freezeRotationZ = all;
  }
}

void RigidBody::OnEnable() {
  // Without a world for the scene, body_ stays null and the component merely stores its values.
  if (PhysicsWorld* w = PhysicsWorld::Of(*scene())) w->impl().AddBody(this);
}

void RigidBody::OnDisable() {
  if (body_) body_->world->RemoveBody(this);
}

void RigidBody::OnDestroy() {
  if (body_) body_->world->RemoveBody(this);
}

// Does next to nothing when no field has changed, so it may be called freely. Without a body the
// applied… copies stay as they are, and the differences wait. The kinematic block must come first,
// as it prepares what the mass and gravity blocks find.
void RigidBody::Apply() {
  if (!body_) return;
  btRigidBody* rb = body_->rb.get();
  PhysicsWorld::Impl& w = *body_->world;
  if (isKinematic != appliedKinematic_) {
    // Flags, group, mask and gravity are taken when a body is added: remove, change, add.
    const bool wasIn = body_->inWorld;
    if (wasIn) w.RemoveFromWorld(*body_);
    appliedKinematic_ = isKinematic;
    // Either way the body starts still: a kinematic body's velocity is only what Bullet derived
    // from game code moving it, which must not fling it once physics takes over again.
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->clearForces();
    w.UpdateMassProps(*body_);
    // UpdateMassProps has just run, so the mass block below has nothing left to do.
    appliedMass_ = mass;
    appliedGravity_ = !useGravity;  // applied again below
    // Bullet derives a kinematic body's velocity from the move between the interpolation transform
    // and the current one; making them equal leaves no old move to be read as speed.
    rb->setInterpolationWorldTransform(rb->getWorldTransform());
    if (wasIn) w.AddToWorld(*body_);
  }
  if (mass != appliedMass_) {
    if (!(mass > 0)) Warn("{}: mass {} is not positive; using a tiny mass", gameObject()->name, mass);
    appliedMass_ = mass;
    w.UpdateMassProps(*body_);
  }
  if (useGravity != appliedGravity_) {
    appliedGravity_ = useGravity;
    if (useGravity) {
      rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      rb->setGravity(ToBt(w.owner->gravity()));
    } else {
      // The flag first, or adding the body or setting world gravity brings gravity back.
      rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      rb->setGravity(btVector3(0, 0, 0));
    }
  }
  if (drag != appliedDrag_ || angularDrag != appliedAngularDrag_) {
    appliedDrag_ = drag;
    appliedAngularDrag_ = angularDrag;
    const float step = scene()->time().fixedDeltaTime;
    rb->setDamping(DragToDamping(drag, step), DragToDamping(angularDrag, step));
  }
  // One bit per axis, so that one comparison covers six fields: rotation X and Z with position Y
  // give 1 + 4 + 16 = 21. The starting value −1 matches no mask.
  const int freeze = (freezeRotationX ? 1 : 0) | (freezeRotationY ? 2 : 0) | (freezeRotationZ ? 4 : 0) |
                     (freezePositionX ? 8 : 0) | (freezePositionY ? 16 : 0) | (freezePositionZ ? 32 : 0);
  if (freeze != appliedFreeze_) {
    appliedFreeze_ = freeze;
    rb->setAngularFactor(btVector3(freezeRotationX ? 0 : 1, freezeRotationY ? 0 : 1, freezeRotationZ ? 0 : 1));
    rb->setLinearFactor(btVector3(freezePositionX ? 0 : 1, freezePositionY ? 0 : 1, freezePositionZ ? 0 : 1));
  }
}

void RigidBody::SetUseGravity(bool on) {
  useGravity = on;
  Apply();
}

void RigidBody::SetKinematic(bool on) {
  isKinematic = on;
  Apply();
}

void RigidBody::SetDrag(float d) {
  drag = d;
  Apply();
}

glm::vec3 RigidBody::velocity() const {
  if (!body_) return velocity_;
  // Asks the applied state, not the field: a directly changed isKinematic shows here only after
  // the next Apply.
  return appliedKinematic_ ? glm::vec3(0) : ToGlm(body_->rb->getLinearVelocity());
}

void RigidBody::SetVelocity(const glm::vec3& v) {
  if (!Finite(v)) {
    Warn("{}: ignored a velocity that is not a number", gameObject()->name);
    return;
  }
  // Before the kinematic test below, which reads the applied state.
  Apply();
  if (!body_) {
    velocity_ = v;
    return;
  }
  if (appliedKinematic_) return;  // a kinematic body moves only with its object
  body_->rb->setLinearVelocity(ToBt(v));
  // A sleeping body would keep its new velocity without moving, so it is woken by force.
  body_->rb->activate(true);
}

void RigidBody::SetAngularVelocity(const glm::vec3& v) {
  if (!Finite(v)) {
    Warn("{}: ignored an angular velocity that is not a number", gameObject()->name);
    return;
  }
  Apply();
  if (!body_) {
    angularVelocity_ = v;
    return;
  }
  if (appliedKinematic_) return;
  body_->rb->setAngularVelocity(ToBt(v));
  body_->rb->activate(true);
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (!Finite(force)) {
    // One NaN would spoil the body for good.
    Warn("{}: ignored a force that is not a number", gameObject()->name);
    return;
  }
  Apply();
  if (!body_ || appliedKinematic_) return;
  btRigidBody* rb = body_->rb.get();
  switch (mode) {
    case ForceMode::Force: rb->applyCentralForce(ToBt(force)); break;
    // Dividing by the inverse mass multiplies by the mass, which Bullet divides out again: for
    // mass 4 the force is four times the argument.
    case ForceMode::Acceleration: rb->applyCentralForce(ToBt(force) / rb->getInvMass()); break;
    case ForceMode::Impulse: rb->applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange:
      // Setting a velocity bypasses the frozen axes, which Bullet's force and impulse calls
      // respect, so the factor is applied by hand: with position Y frozen, (3, 5, 0) adds (3, 0,
      // 0).
      rb->setLinearVelocity(rb->getLinearVelocity() + ToBt(force) * rb->getLinearFactor());
      break;
  }
  rb->activate(true);
}

}  // namespace plat
