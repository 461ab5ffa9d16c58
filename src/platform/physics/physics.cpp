#include "platform/physics/physics.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btBoxBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSphereSphereCollisionAlgorithm.h>

#include "platform/physics/bullet_memory.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/log.h"

namespace plat {

// ---------------------------------------------------------------------------------------------
// PhysObject

bool PhysObject::IsTrigger() const { return kind == Kind::Piece && collider && collider->builtTrigger_; }

// Goes by the flag last applied to Bullet, not by the component's public field, which game code
// may have changed since the last sync.
bool PhysObject::IsDynamic() const { return kind == Kind::Body && rigidBody && !rigidBody->appliedKinematic_; }

// The index Bullet reports for a compound's child is also the index into members. An index outside
// the list, such as -1, falls back to the first member, and a body without colliders gives null.
Collider* PhysObject::ColliderAt(int childIndex) const {
  if (kind == Kind::Piece) return collider;
  if (members.empty()) return nullptr;
  if (childIndex < 0 || childIndex >= static_cast<int>(members.size())) return members.front();
  return members[childIndex];
}

// ---------------------------------------------------------------------------------------------
// Registration

namespace {

// A record with its Bullet objects made: a compound for several colliders, a motion state and a
// collision object, all made again in place for each body or piece that takes the record.
void Furnish(PhysObject& o) {
  if (!o.compound) o.compound = std::make_unique<btCompoundShape>(true, 1);
  if (!o.motion) o.motion = std::make_unique<btDefaultMotionState>();
  if (!o.rb) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, o.compound.get());
    o.rb = std::make_unique<btRigidBody>(info);
  }
}

// A record kept from an earlier body or piece, or a new one when none is kept.
std::unique_ptr<PhysObject> TakeSpare(std::vector<std::unique_ptr<PhysObject>>& spares) {
  std::unique_ptr<PhysObject> o;
  if (spares.empty()) {
    o = std::make_unique<PhysObject>();
  } else {
    o = std::move(spares.back());
    spares.pop_back();
  }
  Furnish(*o);
  return o;
}

// The record's Bullet objects as a fresh body or piece at the place has them: a collision object
// made again in its own storage, so taking a kept record behaves as making a new one would.
void Make(PhysObject& o, const btTransform& place, float mass, const btVector3& inertia) {
  btCompoundShape* cs = o.compound.get();
  while (cs->getNumChildShapes() > 0) cs->removeChildShapeByIndex(cs->getNumChildShapes() - 1);
  *o.motion = btDefaultMotionState(place);
  btRigidBody::btRigidBodyConstructionInfo info(mass, o.motion.get(), cs, inertia);
  btRigidBody* rb = o.rb.get();
  rb->~btRigidBody();
  new (rb) btRigidBody(info);
  rb->setUserPointer(&o);
}

// Empties a record that went, keeping its Bullet objects and its members' room for the next.
void Recycle(PhysObject& o) {
  std::unique_ptr<btCompoundShape> compound = std::move(o.compound);
  std::unique_ptr<btDefaultMotionState> motion = std::move(o.motion);
  std::unique_ptr<btRigidBody> rb = std::move(o.rb);
  std::vector<Collider*> room = std::move(o.members);
  room.clear();
  // No collider's shape stays referred to.
  while (compound->getNumChildShapes() > 0) compound->removeChildShapeByIndex(compound->getNumChildShapes() - 1);
  rb->setCollisionShape(compound.get());
  rb->setUserPointer(nullptr);
  o = PhysObject{};
  o.compound = std::move(compound);
  o.motion = std::move(motion);
  o.rb = std::move(rb);
  o.members = std::move(room);
}

}  // namespace

void PhysicsWorld::Impl::AddBody(RigidBody* rb) {
  if (rb->body_) return;
  std::unique_ptr<PhysObject> o = TakeSpare(spareBodies);
  o->kind = PhysObject::Kind::Body;
  o->id = nextId++;
  o->world = this;
  o->rigidBody = rb;
  o->object = rb->gameObject();
  Make(*o, ObjectTransform(o->object), 1, btVector3(1, 1, 1));
  o->syncedVersion = o->object->transformVersion();
  rb->body_ = o.get();
  // Everything is applied afresh: the kinematic flag, mass, gravity, drag and frozen axes.
  rb->appliedKinematic_ = !rb->isKinematic;
  rb->appliedMass_ = -1;
  rb->appliedDrag_ = rb->appliedAngularDrag_ = -1;
  rb->appliedFreeze_ = -1;
  rb->appliedGravity_ = !rb->useGravity;
  rb->Apply();
  AddToWorld(*o);
  if (!rb->isKinematic) {
    o->rb->setLinearVelocity(ToBt(rb->velocity_));
    o->rb->setAngularVelocity(ToBt(rb->angularVelocity_));
  }
  bodies.push_back(std::move(o));
  WantRefresh(rb);
  membersChanged = true;
  arrivals.push_back(rb);
}

// Marks the colliders whose nearest body is this one. Nothing about the colliders themselves has
// changed, so without the mark Sync would pass them over.
void PhysicsWorld::Impl::WantRefresh(const RigidBody* rb) {
  for (Collider* c : colliders)
    if (c->attachedRigidbody() == rb) c->refreshWanted_ = true;
}

void PhysicsWorld::Impl::RemoveBody(RigidBody* rb) {
  PhysObject* o = rb->body_;
  if (!o) return;
  // The velocity waits in the component for the body's return.
  rb->velocity_ = o->IsDynamic() ? ToGlm(o->rb->getLinearVelocity()) : glm::vec3(0);
  rb->angularVelocity_ = o->IsDynamic() ? ToGlm(o->rb->getAngularVelocity()) : glm::vec3(0);
  if (o->inWorld) RemoveFromWorld(*o);
  DropPairs(o->id);
  for (Collider* c : o->members) c->host_ = nullptr;
  o->members.clear();
  // Triggers riding on this body lose it; the next sync places them again.
  for (auto& p : pieces)
    if (p->rigidBody == rb) p->rigidBody = nullptr;
  rb->body_ = nullptr;
  auto it = std::find_if(bodies.begin(), bodies.end(), [&](auto& b) { return b.get() == o; });
  if (it != bodies.end()) {
    Recycle(*o);
    spareBodies.push_back(std::move(*it));
    bodies.erase(it);
  }
  WantRefresh(rb);
  membersChanged = true;
  std::erase(arrivals, rb);
}

void PhysicsWorld::Impl::AddCollider(Collider* c) {
  if (c->world_) return;
  c->world_ = this;
  c->seenVersion_ = ~0ull;  // looked at in the next sync
  colliders.push_back(c);
  membersChanged = true;
  arrivals.push_back(c);
}

void PhysicsWorld::Impl::RemoveCollider(Collider* c) {
  if (c->world_ != this) return;
  DetachFromHost(c);
  DestroyPiece(c);
  std::erase(colliders, c);
  // The shape stays with the collider: one that comes back with the same size takes it again.
  c->world_ = nullptr;
  membersChanged = true;
  std::erase(arrivals, c);
}

void PhysicsWorld::Impl::ReleaseAll() {
  for (auto& p : pieces) {
    if (p->inWorld) RemoveFromWorld(*p);
    if (p->collider) p->collider->piece_ = nullptr;
  }
  for (auto& b : bodies) {
    if (b->inWorld) RemoveFromWorld(*b);
    RigidBody* rb = b->rigidBody;
    rb->velocity_ = b->IsDynamic() ? ToGlm(b->rb->getLinearVelocity()) : glm::vec3(0);
    rb->angularVelocity_ = b->IsDynamic() ? ToGlm(b->rb->getAngularVelocity()) : glm::vec3(0);
    rb->body_ = nullptr;
    for (Collider* c : b->members) c->host_ = nullptr;
  }
  pieces.clear();
  bodies.clear();
  for (Collider* c : colliders) {
    c->shape_.reset();
    c->builtKind_ = -1;
    c->world_ = nullptr;
  }
  colliders.clear();
  arrivals.clear();
  pairs.clear();
}

// ---------------------------------------------------------------------------------------------
// Bullet objects

btTransform PhysicsWorld::Impl::ObjectTransform(const GameObject* g) const {
  // The place alone: a body needs no world matrix, and a fighter's root has none built otherwise.
  btTransform t;
  t.setOrigin(ToBt(g->position()));
  t.setRotation(ToBt(glm::normalize(g->rotation())));
  return t;
}

btTransform PhysicsWorld::Impl::Place(const PhysObject& o) const {
  return o.offset ? ObjectTransform(o.object) * o.shapeOffset : ObjectTransform(o.object);
}

btTransform PhysicsWorld::Impl::ChildTransform(const PhysObject& holder, const Collider& c) const {
  const GameObject* g = c.gameObject();
  const GameObject::World& own = g->worldTransform();
  const glm::vec3 worldCenter = glm::vec3(own.matrix * glm::vec4(c.center, 1));
  const glm::quat ownRot = own.rotation;
  const glm::quat hostRot = glm::normalize(holder.object->rotation());
  const glm::quat inv = glm::conjugate(hostRot);
  btTransform t;
  t.setOrigin(ToBt(inv * (worldCenter - holder.object->position())));
  t.setRotation(ToBt(glm::normalize(inv * glm::normalize(ownRot))));
  return t;
}

void PhysicsWorld::Impl::Filter(const PhysObject& o, int& group, int& mask) const {
  int layer = o.object->layer;
  if (layer < 0 || layer >= kMaxLayers) {
    // One warning for the whole run, whichever object causes it first.
    static bool warned = false;
    if (!warned) Warn("{}: layer {} has no physics filter bit; it collides as Default", o.object->name, layer);
    warned = true;
    layer = 0;
  }
  const int layerMask = static_cast<int>(owner->layerMasks_[layer]);
  if (o.IsTrigger()) {
    group = kTriggerBit;
    mask = layerMask;  // no query bit: rays and overlaps pass through triggers
  } else {
    group = 1 << layer;
    // Bullet pairs two objects when each one's mask holds the other's group. A solid object
    // accepts the trigger bit whatever its layer, so the trigger's own layer mask decides whether
    // the two meet.
    mask = layerMask | kTriggerBit | kQueryBit;
  }
}

void PhysicsWorld::Impl::AddToWorld(PhysObject& o) {
  Filter(o, o.group, o.mask);
  o.filterLayer = o.object->layer;
  o.filterSerial = masksSerial;
  world->addRigidBody(o.rb.get(), o.group, o.mask);
  o.inWorld = true;
  if (o.kind == PhysObject::Kind::Body || o.movingPiece) o.rb->forceActivationState(DISABLE_DEACTIVATION);
  if (o.IsDynamic() && !o.rigidBody->appliedGravity_) o.rb->setGravity(btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::RemoveFromWorld(PhysObject& o) {
  world->removeRigidBody(o.rb.get());
  o.inWorld = false;
}

// Erasing keeps the remaining pairs in key order, which FindPair's binary search depends on.
void PhysicsWorld::Impl::DropPairs(int32_t id) {
  std::erase_if(pairs, [id](const KeyedContactPair& p) { return p.key.first == id || p.key.second == id; });
}

void PhysicsWorld::Impl::UpdateMassProps(PhysObject& o) {
  btRigidBody* rb = o.rb.get();
  RigidBody* comp = o.rigidBody;
  if (comp->appliedKinematic_) {
    rb->setMassProps(0, btVector3(0, 0, 0));
    // setMassProps marks a massless body static; a kinematic one must stay movable.
    rb->setCollisionFlags((rb->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                          btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    const float m = std::isfinite(comp->mass) ? std::max(comp->mass, 1e-4f) : 1.0f;
    btVector3 inertia(m * 0.1f, m * 0.1f, m * 0.1f);
    const btCollisionShape* shape = rb->getCollisionShape();
    if (shape != o.compound.get()) inertia = BoxInertia(*shape, m);
    else if (o.compound->getNumChildShapes() > 0) o.compound->calculateLocalInertia(m, inertia);
    rb->setCollisionFlags(rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    rb->setMassProps(m, inertia);
  }
  rb->updateInertiaTensor();
}

namespace {
bool IsIdentity(const btTransform& t) {
  return t.getOrigin().length2() <= 1e-12f && std::abs(t.getRotation().w()) >= 1 - 1e-7f;
}
}  // namespace

// The inertia a compound of this one shape at its own place would give (a box around it), so a
// body keeps its motion whether its one shape stands alone or in a compound.
btVector3 PhysicsWorld::Impl::BoxInertia(const btCollisionShape& shape, float mass) {
  btTransform ident;
  ident.setIdentity();
  btVector3 lo, hi;
  shape.getAabb(ident, lo, hi);
  const btVector3 half = btScalar(0.5) * (hi - lo);
  const btVector3 center = btScalar(0.5) * (hi + lo);
  const btVector3 extents = ((center + half) - (center - half)) * btScalar(0.5);
  const btScalar lx = 2 * extents.x(), ly = 2 * extents.y(), lz = 2 * extents.z();
  return btVector3(mass / 12 * (ly * ly + lz * lz), mass / 12 * (lx * lx + lz * lz), mass / 12 * (lx * lx + ly * ly));
}

// A body or piece of one collider takes that collider's shape as it is (Bullet then meets it
// shape to shape): at the object's own place, or standing off it where only the place is moved
// (a piece, or a body that never turns); several colliders make the children of its compound.
void PhysicsWorld::Impl::RebuildShape(PhysObject& o) {
  btCompoundShape* cs = o.compound.get();
  while (cs->getNumChildShapes() > 0) cs->removeChildShapeByIndex(cs->getNumChildShapes() - 1);
  Collider* single = o.kind == PhysObject::Kind::Piece ? o.collider
                     : o.members.size() == 1           ? o.members.front()
                                                       : nullptr;
  btCollisionShape* use = cs;
  bool offset = false;
  btTransform shapeOffset = btTransform::getIdentity();
  if (single) {
    const btTransform t = ChildTransform(o, *single);
    if (IsIdentity(t)) {
      use = single->shape_.get();
    } else if (MayStandOff(o, t)) {
      use = single->shape_.get();
      offset = true;
      shapeOffset = t;
    } else {
      cs->addChildShape(t, single->shape_.get());
    }
  } else {
    for (Collider* c : o.members) cs->addChildShape(ChildTransform(o, *c), c->shape_.get());
  }
  if (o.rb->getCollisionShape() != use) {
    o.rb->setCollisionShape(use);
    // The pairs' collision algorithms were chosen for the shape it had.
    if (o.inWorld && o.rb->getBroadphaseHandle())
      world->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(o.rb->getBroadphaseHandle(),
                                                                             dispatcher.get());
  }
  if (offset != o.offset || (offset && !(shapeOffset == o.shapeOffset))) {
    // The collision object stands where its shape is: placed again from its object.
    o.offset = offset;
    o.shapeOffset = shapeOffset;
    const btTransform t = Place(o);
    o.rb->setCenterOfMassTransform(t);
    o.motion->setWorldTransform(t);
  }
  if (o.kind == PhysObject::Kind::Body) UpdateMassProps(o);
  UpdateBox(o);
}

bool PhysicsWorld::Impl::MayStandOff(const PhysObject& o, const btTransform& t) {
  // Only a move, no turn: the shape's own frame is the object's, shifted.
  if (std::abs(t.getRotation().w()) < 1 - 1e-7f) return false;
  if (o.kind == PhysObject::Kind::Piece) return true;
  // A body's centre of mass moves with its frame: alike only when it never turns.
  const RigidBody* rb = o.rigidBody;
  return rb && rb->freezeRotationX && rb->freezeRotationY && rb->freezeRotationZ;
}

void PhysicsWorld::Impl::UpdateChild(PhysObject& holder, Collider* c) {
  int idx = 0;
  if (holder.kind == PhysObject::Kind::Body) {
    auto it = std::find(holder.members.begin(), holder.members.end(), c);
    if (it == holder.members.end()) return;
    idx = static_cast<int>(it - holder.members.begin());
  }
  const btTransform t = ChildTransform(holder, *c);
  if (holder.rb->getCollisionShape() != holder.compound.get()) {
    // A shape standing alone whose collider moved against its object is set again.
    const btTransform& was = holder.offset ? holder.shapeOffset : btTransform::getIdentity();
    const bool moved = (t.getOrigin() - was.getOrigin()).length2() > 1e-12f ||
                       std::abs(t.getRotation().dot(was.getRotation())) < 1 - 1e-7f;
    if (moved) RebuildShape(holder);
    return;
  }
  if (idx >= holder.compound->getNumChildShapes()) return;
  const btTransform& cur = holder.compound->getChildTransform(idx);
  const bool moved = (t.getOrigin() - cur.getOrigin()).length2() > 1e-12f ||
                     std::abs(t.getRotation().dot(cur.getRotation())) < 1 - 1e-7f;
  if (!moved) return;
  holder.compound->updateChildTransform(idx, t, true);
  UpdateBox(holder);
}

void PhysicsWorld::Impl::DetachFromHost(Collider* c) {
  PhysObject* host = c->host_;
  if (!host) return;
  std::erase(host->members, c);
  c->host_ = nullptr;
  RebuildShape(*host);
}

void PhysicsWorld::Impl::CreatePiece(Collider* c, RigidBody* owner) {
  std::unique_ptr<PhysObject> o = TakeSpare(sparePieces);
  o->kind = PhysObject::Kind::Piece;
  o->id = nextId++;
  o->world = this;
  o->collider = c;
  o->rigidBody = owner;
  o->object = c->gameObject();
  Make(*o, ObjectTransform(o->object), 0, btVector3(0, 0, 0));
  RebuildShape(*o);
  int flags = o->rb->getCollisionFlags();
  if (c->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // A trigger on a body rides along with it: a kinematic object from the start.
  o->movingPiece = owner != nullptr;
  if (o->movingPiece) flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
  o->rb->setCollisionFlags(flags);
  o->syncedVersion = o->object->transformVersion();
  c->piece_ = o.get();
  AddToWorld(*o);
  pieces.push_back(std::move(o));
}

void PhysicsWorld::Impl::DestroyPiece(Collider* c) {
  PhysObject* p = c->piece_;
  if (!p) return;
  if (p->inWorld) RemoveFromWorld(*p);
  DropPairs(p->id);
  c->piece_ = nullptr;
  auto it = std::find_if(pieces.begin(), pieces.end(), [&](auto& q) { return q.get() == p; });
  if (it != pieces.end()) {
    Recycle(*p);
    sparePieces.push_back(std::move(*it));
    pieces.erase(it);
  }
}

bool PhysicsWorld::Impl::GiveShape(Collider* c, bool rescale, Collider::ShapePtr& old) {
  // The shape, at the object's scale (looked at again when it moved or has no shape yet).
  const glm::vec3 scale = (rescale || !c->shape_) ? glm::abs(c->gameObject()->lossyScale()) : c->builtScale_;
  const int kind = static_cast<int>(c->shapeKind());
  const glm::vec4 dims = c->dimensions();
  if (c->shape_ && kind == c->builtKind_ && dims == c->builtDims_ && scale == c->builtScale_) return false;
  old = std::move(c->shape_);
  c->shape_.reset(c->BuildShape(scale));
  c->builtKind_ = kind;
  c->builtDims_ = dims;
  c->builtScale_ = scale;
  return true;
}

void PhysicsWorld::Impl::PrepareShape(Collider* c) {
  Collider::ShapePtr none;
  if (!c->shape_) GiveShape(c, true, none);
}

void PhysicsWorld::Impl::RefreshCollider(Collider* c, bool moved) {
  RigidBody* owner = c->attachedRigidbody();
  PhysObject* wantHost = nullptr;
  bool wantPiece = false;
  if (owner) {
    // A body that is not simulated (a disabled component) takes its colliders out with it.
    if (owner->body_) {
      if (c->isTrigger) wantPiece = true;
      else wantHost = owner->body_;
    }
  } else {
    wantPiece = true;
  }

  Collider::ShapePtr old;  // kept until no compound refers to it
  const bool shapeChanged = GiveShape(c, moved, old);
  const bool triggerChanged = c->builtTrigger_ != c->isTrigger;
  c->builtTrigger_ = c->isTrigger;

  if (c->host_ && c->host_ != wantHost) DetachFromHost(c);
  if (c->piece_ && (!wantPiece || c->piece_->rigidBody != owner || triggerChanged)) DestroyPiece(c);
  if (wantHost) {
    if (c->host_ != wantHost) {
      wantHost->members.push_back(c);
      c->host_ = wantHost;
      RebuildShape(*wantHost);
    } else if (shapeChanged) {
      RebuildShape(*wantHost);
    } else {
      UpdateChild(*wantHost, c);
    }
  } else if (wantPiece) {
    if (!c->piece_) CreatePiece(c, owner);
    else if (shapeChanged) RebuildShape(*c->piece_);
    else UpdateChild(*c->piece_, c);
  }
  c->builtCenter_ = c->center;
}

void PhysicsWorld::Impl::Teleport(PhysObject& o) {
  const btTransform t = Place(o);
  if (o.IsDynamic()) {
    // Keeps velocity and the forces added this step; also resets the interpolation, so no
    // swept box is left from the old place to the new one.
    o.rb->setCenterOfMassTransform(t);
    o.motion->setWorldTransform(t);
    o.rb->activate(true);
  } else {
    // Kinematic: driven through the motion state (Bullet derives its velocity from the move);
    // the world transform is set too so that queries before the step see the new place.
    o.motion->setWorldTransform(t);
    o.rb->setWorldTransform(t);
  }
  UpdateBox(o);
  o.syncedVersion = o.object->transformVersion();
}

void PhysicsWorld::Impl::Follow(PhysObject& o) {
  const btTransform t = Place(o);
  if (!o.movingPiece && o.stepped) {
    // Scenery that moves after it took part in a step becomes a kinematic body, so what stands
    // on it is carried along.
    if (o.inWorld) RemoveFromWorld(o);
    o.rb->setCollisionFlags((o.rb->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT);
    o.movingPiece = true;
    o.rb->setInterpolationWorldTransform(o.rb->getWorldTransform());
    AddToWorld(o);
  }
  o.motion->setWorldTransform(t);
  o.rb->setWorldTransform(t);
  if (!o.movingPiece) o.rb->setInterpolationWorldTransform(t);
  UpdateBox(o);
  o.syncedVersion = o.object->transformVersion();
}

// ---------------------------------------------------------------------------------------------
// Sync, step, write back, events

void PhysicsWorld::Impl::UpdateBox(PhysObject& o) {
  if (o.inWorld && !stepSyncing) world->updateSingleAabb(o.rb.get());
}

void PhysicsWorld::Impl::Sync() {
  // Fields changed directly on bodies.
  for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->rigidBody->Apply();

  // Colliders: which body they belong to, their shapes and offsets.
  const bool all = structureDirty;
  structureDirty = false;
  for (size_t i = 0; i < colliders.size(); ++i) {
    Collider* c = colliders[i];
    const uint64_t v = c->gameObject()->transformVersion();
    const bool moved = v != c->seenVersion_;
    const bool changed = !c->shape_ || c->isTrigger != c->builtTrigger_ || c->center != c->builtCenter_ ||
                         static_cast<int>(c->shapeKind()) != c->builtKind_ || c->dimensions() != c->builtDims_;
    // A collider on its body's own object keeps its shape and its place on the body through any
    // move or turn of that object; only a new scale changes them.
    const bool carried = moved && c->host_ && c->host_->object == c->gameObject() &&
                         glm::abs(c->gameObject()->lossyScale()) == c->builtScale_;
    if (all || (moved && !carried) || changed || c->refreshWanted_) RefreshCollider(c, moved);
    c->seenVersion_ = v;
    c->refreshWanted_ = false;
  }

  SyncPlaces();
  membersChanged = false;
  arrivals.clear();
}

void PhysicsWorld::Impl::SyncPlaces() {
  // Bodies and pieces: layer filters, and places that game code set. A filter is worked out
  // again only when the object's layer or the collision matrix changed since; places are looked
  // at only when some transform changed since they all last matched (a floor probe's several
  // rays in a row find nothing to do).
  auto refilter = [&](PhysObject& o) {
    if (o.filterLayer == o.object->layer && o.filterSerial == masksSerial) return;
    int group, mask;
    Filter(o, group, mask);
    o.filterLayer = o.object->layer;
    o.filterSerial = masksSerial;
    if (o.inWorld && (group != o.group || mask != o.mask)) {
      RemoveFromWorld(o);
      AddToWorld(o);
    }
  };
  const bool moved = GameObject::LatestTransformStamp() != placesStamp;
  for (auto& o : bodies) {
    refilter(*o);
    if (moved && o->object->transformVersion() != o->syncedVersion) Teleport(*o);
  }
  for (auto& o : pieces) {
    refilter(*o);
    if (moved && o->object->transformVersion() != o->syncedVersion) Follow(*o);
  }
  placesStamp = GameObject::LatestTransformStamp();
}

namespace {
constexpr btScalar kRayGraze = 0.05f;
}  // namespace

bool OnLayers(const GameObject& g, uint32_t layers) {
  const int layer = g.layer >= 0 && g.layer < PhysicsWorld::kMaxLayers ? g.layer : 0;  // else Default
  return (layers >> layer) & 1u;
}

void PhysicsWorld::Impl::RayAtPlaces(const btVector3& from, const btVector3& to,
                                     btCollisionWorld::RayResultCallback& cb) const {
  const uint32_t layers = static_cast<uint32_t>(cb.m_collisionFilterMask);
  btTransform rayFrom = btTransform::getIdentity(), rayTo = btTransform::getIdentity();
  rayFrom.setOrigin(from);
  rayTo.setOrigin(to);
  auto test = [&](const PhysObject& o) {
    if (!o.inWorld || o.IsTrigger()) return;  // triggers never stop a ray
    if (!OnLayers(*o.object, layers)) return;
    // Where the step's sync will put it: game code may have moved it since.
    const btTransform t = o.object->transformVersion() != o.syncedVersion ? Place(o) : o.rb->getWorldTransform();
    const btCollisionShape* shape = o.rb->getCollisionShape();
    btVector3 lo, hi, normal;
    shape->getAabb(t, lo, hi);
    // Bullet's ray meets a shape up to about a hundredth past its faces (its convex cast stops
    // that close): the box is widened past that, so a grazing ray is still tested.
    const btVector3 graze(kRayGraze, kRayGraze, kRayGraze);
    lo -= graze;
    hi += graze;
    btScalar reach = cb.m_closestHitFraction;
    if (!btRayAabb(from, to, lo, hi, reach, normal)) return;
    btCollisionWorld::rayTestSingle(rayFrom, rayTo, o.rb.get(), shape, t, cb);
  };
  for (const auto& o : bodies) test(*o);
  for (const auto& o : pieces) test(*o);
}

bool PhysicsWorld::Impl::ArrivedOn(uint32_t layers) const {
  return std::any_of(arrivals.begin(), arrivals.end(),
                     [&](const Component* c) { return OnLayers(*c->gameObject(), layers); });
}

void PhysicsWorld::Impl::SyncForQuery() {
  // A collider or body that came or went needs the whole sync; otherwise a query only needs the
  // places and filters of what is already in the world (the step's sync does the rest).
  if (membersChanged || structureDirty) Sync();
  else SyncPlaces();
}

void PhysicsWorld::Impl::WriteBack() {
  for (auto& o : bodies) {
    if (!o->inWorld || !o->IsDynamic()) continue;
    const btTransform t =
        o->offset ? o->rb->getWorldTransform() * o->shapeOffset.inverse() : o->rb->getWorldTransform();
    const glm::vec3 p = ToGlm(t.getOrigin());
    const glm::quat q = glm::normalize(ToGlm(t.getRotation()));
    GameObject* g = o->object;
    if (!g->parent()) {
      if (g->localPosition() == p && g->localRotation() == q) {
        o->syncedVersion = g->transformVersion();
        continue;
      }
      g->SetLocalPosition(p);
      g->SetLocalRotation(q);
      g->MarkTransformChanged();
    } else {
      g->SetPosition(p);
      g->SetRotation(q);
    }
    // The object moved, but not by game code: the body need not follow it back, nor its colliders
    // look again at their shapes and offsets (the body's own move carries them along unchanged;
    // the sync just before the step saw them all).
    o->syncedVersion = g->transformVersion();
    for (Collider* c : o->members) c->seenVersion_ = c->gameObject()->transformVersion();
  }
}

namespace {

using EventType = ContactEventType;

// Needs a list sorted by key. Returns null when the pair is not in it.
const KeyedContactPair* FindPair(const std::vector<KeyedContactPair>& sorted, const std::pair<int32_t, int32_t>& key) {
  auto it = std::lower_bound(sorted.begin(), sorted.end(), key,
                             [](const KeyedContactPair& p, const std::pair<int32_t, int32_t>& k) { return p.key < k; });
  return it != sorted.end() && it->key == key ? &*it : nullptr;
}

// Every component of the object, whether enabled or not (a callback may enable one), as long
// as the object lives and is active; components destroyed on the way are skipped.
template <class F>
void ForEachReceiver(GameObject* obj, F&& call) {
  // The size is read again on each pass because a callback may add or remove components. The
  // reference turns empty if the object is destroyed.
  Ref<GameObject> ref(obj);
  for (size_t i = 0; ref && obj->activeInHierarchy() && i < obj->components().size(); ++i) {
    Ref<Component> c(obj->components()[i].get());
    if (c) call(c.get());
  }
}

// Tells one side of a pair about the other: first the components on the collider's object, then
// those on its body's object if that is a different one.
void DeliverSide(EventType type, const ContactPair& p, bool sideA) {
  Collider* mine = sideA ? p.colliderA.get() : p.colliderB.get();
  Collider* other = sideA ? p.colliderB.get() : p.colliderA.get();
  // A callback earlier in this delivery may have destroyed either collider.
  if (!mine || !other) return;
  GameObject* selfObj = mine->gameObject();
  if (!selfObj->activeInHierarchy()) return;
  RigidBody* selfBody = sideA ? p.bodyA.get() : p.bodyB.get();
  GameObject* bodyObj = selfBody ? selfBody->gameObject() : nullptr;
  Ref<GameObject> bodyRef(bodyObj);

  if (p.trigger) {
    auto call = [&](Component* c) {
      if (type == EventType::Enter) c->OnTriggerEnter(other);
      else if (type == EventType::Exit) c->OnTriggerExit(other);
    };
    ForEachReceiver(selfObj, call);
    // Both colliders are checked again, since the callbacks just made may have destroyed one and
    // `other` is a plain pointer.
    if (bodyRef && bodyObj != selfObj && p.colliderA && p.colliderB) ForEachReceiver(bodyObj, call);
    return;
  }

  Collision col;
  col.gameObject = other->gameObject();
  col.collider = other;
  col.rigidbody = sideA ? p.bodyB.get() : p.bodyA.get();
  // The other side's velocity as seen from this one. If B moves at 3 along x towards a resting A,
  // A is told (3, 0, 0) and B is told (-3, 0, 0).
  col.relativeVelocity = sideA ? p.velocityB - p.velocityA : p.velocityA - p.velocityB;
  // On exit there is no touching point left, so the contacts stay empty.
  if (type != EventType::Exit) {
    col.contactCount = p.contactCount;
    for (int i = 0; i < p.contactCount; ++i) {
      col.contacts[i] = p.contacts[i];
      // Stored normals point towards side A; flipping them for B makes the normal point towards
      // the receiver on both sides.
      if (!sideA) col.contacts[i].normal = -col.contacts[i].normal;
    }
  }
  auto call = [&](Component* c) {
    if (type == EventType::Enter) c->OnCollisionEnter(col);
    else if (type == EventType::Stay) c->OnCollisionStay(col);
    else c->OnCollisionExit(col);
  };
  ForEachReceiver(selfObj, call);
  if (bodyRef && bodyObj != selfObj && p.colliderA && p.colliderB) ForEachReceiver(bodyObj, call);
}

}  // namespace

void PhysicsWorld::Impl::CollectAndDeliver() {
  // The touching manifolds first, sorted by pair key and then by manifold order: a pair with
  // several manifolds (one per collider piece) makes one entry, its contacts in manifold order,
  // and the entries come out in key order without moving the pairs themselves.
  std::vector<TouchingManifold>& found = touching;
  found.clear();
  const int n = dispatcher->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const int np = m->getNumContacts();
    if (np == 0) continue;  // manifolds persist while bounding boxes overlap
    auto* a = static_cast<PhysObject*>(m->getBody0()->getUserPointer());
    auto* b = static_cast<PhysObject*>(m->getBody1()->getUserPointer());
    if (!a || !b || a == b) continue;
    // A trigger riding on a body does not meet that body's own colliders.
    if (a->rigidBody && a->rigidBody == b->rigidBody) continue;
    int first = -1;
    for (int k = 0; k < np && first < 0; ++k)
      if (m->getContactPoint(k).getDistance() <= 0) first = k;
    if (first < 0) continue;
    const bool swapped = a->id > b->id;
    if (swapped) std::swap(a, b);
    found.push_back({{a->id, b->id}, i, first, swapped, a, b, m});
  }
  std::sort(found.begin(), found.end(), [](const TouchingManifold& x, const TouchingManifold& y) {
    return x.key != y.key ? x.key < y.key : x.index < y.index;
  });

  std::vector<KeyedContactPair>& current = currentPairs;
  current.clear();
  for (const TouchingManifold& t : found) {
    PhysObject* a = t.a;
    PhysObject* b = t.b;
    btPersistentManifold* m = t.manifold;
    const bool swapped = t.swapped;
    if (current.empty() || current.back().key != t.key) current.push_back({t.key, ContactPair{}});
    ContactPair& cp = current.back().pair;
    if (!cp.colliderA && !cp.colliderB) {
      const btManifoldPoint& fp = m->getContactPoint(t.first);
      cp.colliderA.Reset(a->ColliderAt(swapped ? fp.m_index1 : fp.m_index0));
      cp.colliderB.Reset(b->ColliderAt(swapped ? fp.m_index0 : fp.m_index1));
      cp.objectA.Reset(a->object);
      cp.objectB.Reset(b->object);
      cp.bodyA.Reset(a->rigidBody);
      cp.bodyB.Reset(b->rigidBody);
      cp.trigger = a->IsTrigger() || b->IsTrigger();
      cp.report = cp.trigger ? (a->rigidBody || b->rigidBody) : (a->IsDynamic() || b->IsDynamic());
      cp.velocityA = a->preStepVelocity;
      cp.velocityB = b->preStepVelocity;
    }
    const int np = m->getNumContacts();
    for (int k = 0; k < np && cp.contactCount < Collision::kMaxContacts; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      if (pt.getDistance() > 0) continue;
      ContactPoint& out = cp.contacts[cp.contactCount++];
      out.point = (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f;
      // m_normalWorldOnB points from the manifold's second body towards its first.
      out.normal = swapped ? -ToGlm(pt.m_normalWorldOnB) : ToGlm(pt.m_normalWorldOnB);
      out.separation = pt.getDistance();
    }
  }

  events.clear();
  for (const KeyedContactPair& kp : current) {
    const ContactPair& cp = kp.pair;
    if (!cp.colliderA || !cp.colliderB) continue;
    const KeyedContactPair* prev = FindPair(pairs, kp.key);
    const bool was = prev && prev->pair.report;
    if (cp.report) {
      if (!was) events.push_back({EventType::Enter, cp});
      else if (!cp.trigger) events.push_back({EventType::Stay, cp});
    } else if (was) {
      events.push_back({EventType::Exit, prev->pair});
    }
  }
  for (const KeyedContactPair& pp : pairs)
    if (pp.pair.report && !FindPair(current, pp.key)) events.push_back({EventType::Exit, pp.pair});
  pairs.swap(current);

  // Delivery may add or drop bodies (and so pairs), but never collects again: walk by index.
  for (size_t i = 0; i < events.size(); ++i) {
    const ContactEvent e = events[i];
    DeliverSide(e.type, e.pair, true);
    DeliverSide(e.type, e.pair, false);
  }
}

// ---------------------------------------------------------------------------------------------
// PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  for (auto& m : layerMasks_) m = kAllLayers;
  Impl& w = *impl_;
  w.owner = this;
  // Bullet's default pools (4096 manifolds and pair algorithms, some 5 MB written through as it
  // starts) are most of a start-up's page faults; a smaller pool serves the lobby and a normal
  // match, and a bigger match start stocks blocks for the rest (ReserveForMatch).
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = kPooledPairs;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = kPooledPairs;
  w.config = std::make_unique<btDefaultCollisionConfiguration>(pools);
  w.dispatcher = std::make_unique<btCollisionDispatcher>(w.config.get());
  w.broadphase = std::make_unique<btDbvtBroadphase>();
  w.solver = std::make_unique<ReservingSolver>();
  w.world = std::make_unique<btDiscreteDynamicsWorld>(w.dispatcher.get(), w.broadphase.get(), w.solver.get(),
                                                      w.config.get());
  w.world->setGravity(ToBt(gravity_));
  // Every box is worked out in each step, sleeping or not (the step's sync relies on it).
  w.world->setForceUpdateAllAabbs(true);
}

PhysicsWorld::~PhysicsWorld() {
  // The scene may be gone already; only the components still registered are told.
  impl_->ReleaseAll();
  // The Bullet world goes before the dispatcher, broadphase and solver it refers to.
  impl_->world.reset();
}

// Takes over the components that are already active in the scene; later ones register themselves
// when enabled. Attaching the same scene again adds nothing twice, since AddBody and AddCollider
// skip what is registered.
void PhysicsWorld::Attach(Scene& scene) {
  if (scene_ && scene_ != &scene) Detach();
  scene_ = &scene;
  scene.SetPhysics(this);
  std::vector<RigidBody*> rbs;
  scene.FindObjectsOfType(rbs);
  for (RigidBody* rb : rbs)
    if (rb->isActiveAndEnabled()) impl_->AddBody(rb);
  std::vector<Collider*> cs;
  scene.FindObjectsOfType(cs);
  for (Collider* c : cs)
    if (c->isActiveAndEnabled()) impl_->AddCollider(c);
}

void PhysicsWorld::Detach() {
  impl_->ReleaseAll();
  // The scene may have been given another physics world meanwhile, which must stay in place.
  if (scene_ && scene_->physics() == this) scene_->SetPhysics(nullptr);
  scene_ = nullptr;
}

// Null when the scene has no physics or one of another type, so callers have to check.
PhysicsWorld* PhysicsWorld::Of(const Scene& scene) { return dynamic_cast<PhysicsWorld*>(scene.physics()); }

void PhysicsWorld::Step(float dt) {
  Impl& w = *impl_;
  // Bullet's step works out every object's box again before it looks for pairs: the sync just
  // before it leaves the boxes to the step, so each moved object's box is updated once.
  w.stepSyncing = true;
  w.Sync();
  w.stepSyncing = false;
  for (auto& o : w.bodies) o->preStepVelocity = ToGlm(o->rb->getLinearVelocity());
  for (auto& o : w.pieces) o->preStepVelocity = o->movingPiece ? ToGlm(o->rb->getLinearVelocity()) : glm::vec3(0);
  // Our own fixed step: one Bullet step of exactly dt, no substeps and no interpolation.
  const auto t0 = std::chrono::steady_clock::now();
  w.world->stepSimulation(dt, 0);
  bulletSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  ++stepCount_;
  for (auto& o : w.bodies) o->stepped = true;
  for (auto& o : w.pieces) o->stepped = true;
  w.WriteBack();
  w.CollectAndDeliver();
}

void PhysicsWorld::ReserveForMatch(int morePieces) {
  Impl& w = *impl_;
  const size_t n = static_cast<size_t>(std::max(morePieces, 0));
  w.pieces.reserve(w.pieces.size() + n);
  w.sparePieces.reserve(w.pieces.capacity());
  while (w.sparePieces.size() < n) {
    w.sparePieces.push_back(std::make_unique<PhysObject>());
    Furnish(*w.sparePieces.back());
  }
  // Every body may leave the world and come back (fighters falling, waves coming on), and as
  // many bodies as pieces may come for the first time (what is thrown), each with one collider.
  w.spareBodies.reserve(w.bodies.size() + w.spareBodies.size() + n);
  w.bodies.reserve(w.spareBodies.capacity());
  // Each new piece or body brings a collider onto the world's list.
  w.colliders.reserve(w.colliders.size() + 2 * n);
  w.arrivals.reserve(w.colliders.capacity() + w.bodies.capacity());
  while (w.spareBodies.size() < n) {
    w.spareBodies.push_back(std::make_unique<PhysObject>());
    Furnish(*w.spareBodies.back());
    w.spareBodies.back()->members.reserve(1);
  }
  // Bullet's side of an object coming into the world: its place in the broadphase (a proxy and
  // the tree's leaf and branch) and its collider's shape, for every piece or body that may come.
  const int coming = static_cast<int>(2 * n);
  bullet_memory::Stock(sizeof(btDbvtProxy), coming);
  bullet_memory::Stock(sizeof(btDbvtNode), 2 * coming);
  for (size_t bytes : {sizeof(btSphereShape), sizeof(btBoxShape), sizeof(btCapsuleShape)})
    bullet_memory::Stock(bytes, coming);
  // Its lists grow by doubling, several at once in a step: blocks of each size give a crowd room.
  constexpr size_t kListRoom = size_t{256} << 10;
  bullet_memory::StockEverySize(kListRoom, 4);
  // A few touching pairs per object: the floor parts under it and its neighbours.
  constexpr size_t kContactsPerObject = 4;
  const size_t contacts = kContactsPerObject * (w.bodies.size() + w.pieces.capacity());
  for (auto* list : {&w.pairs, &w.currentPairs}) list->reserve(contacts);
  w.touching.reserve(contacts);
  // Each touching pair brings a manifold of up to four points to the solver.
  w.solver->Reserve(static_cast<int>(w.bodies.size() + w.spareBodies.size()), static_cast<int>(4 * contacts));
  w.events.reserve(contacts);
  // Touching pairs past Bullet's pools take a manifold and the pair's algorithm from the blocks.
  if (contacts > static_cast<size_t>(kPooledPairs)) {
    const int beyond = static_cast<int>(contacts) - kPooledPairs;
    bullet_memory::Stock(sizeof(btPersistentManifold), beyond);
    for (size_t bytes : {sizeof(btSphereSphereCollisionAlgorithm), sizeof(btConvexConvexAlgorithm),
                         sizeof(btBoxBoxCollisionAlgorithm)})
      bullet_memory::Stock(bytes, beyond);
  }
}

void PhysicsWorld::PrepareShapes(GameObject& root) {
  std::vector<Collider*> colliders;
  root.GetComponentsInChildren(colliders, true);
  for (Collider* c : colliders) impl_->PrepareShape(c);
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
  gravity_ = g;
  impl_->world->setGravity(ToBt(g));  // bodies with their gravity off keep it off (flag)
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a >= kMaxLayers || b < 0 || b >= kMaxLayers) {
    Warn("SetLayerCollision: layer {} or {} is outside 0..{}", a, b, kMaxLayers - 1);
    return;
  }
  ++impl_->masksSerial;
  if (collide) {
    layerMasks_[a] |= 1u << b;
    layerMasks_[b] |= 1u << a;
  } else {
    layerMasks_[a] &= ~(1u << b);
    layerMasks_[b] &= ~(1u << a);
  }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  // An invalid layer collides with nothing here, although Filter treats an object on such a layer
  // as being on layer 0.
  if (a < 0 || a >= kMaxLayers || b < 0 || b >= kMaxLayers) return false;
  return (layerMasks_[a] >> b) & 1u;
}

uint32_t PhysicsWorld::LayerMask(Scene& scene, std::initializer_list<std::string_view> names) {
  uint32_t m = 0;
  for (auto n : names) {
    const int i = scene.LayerIndex(n);
    // Names whose index is out of range add no bit, so a list without a usable name gives 0, a
    // mask that matches no layer.
    if (i >= 0 && i < kMaxLayers) m |= 1u << i;
  }
  return m;
}

// Rebuilds the broadphase from scratch, adding the objects in id order so that the new tree does
// not depend on earlier moves. Our own contact pairs stay, so a lasting contact does not begin
// again with Enter.
void PhysicsWorld::ResetBroadphase() {
  Impl& w = *impl_;
  w.Sync();
  std::vector<PhysObject*> inWorld;
  for (auto& b : w.bodies)
    if (b->inWorld) inWorld.push_back(b.get());
  for (auto& p : w.pieces)
    if (p->inWorld) inWorld.push_back(p.get());
  std::sort(inWorld.begin(), inWorld.end(), [](const PhysObject* a, const PhysObject* b) { return a->id < b->id; });
  for (PhysObject* o : inWorld) w.RemoveFromWorld(*o);
  // Every proxy is gone from the old broadphase (and with them the pairs and their manifolds).
  auto fresh = std::make_unique<btDbvtBroadphase>();
  // The world is switched to the new broadphase before the assignment below destroys the old one.
  w.world->setBroadphase(fresh.get());
  w.broadphase = std::move(fresh);
  for (PhysObject* o : inWorld) w.AddToWorld(*o);
}

// Syncs first, so that components registered or changed since the last step are counted as they
// stand.
int PhysicsWorld::objectCount() {
  impl_->Sync();
  return impl_->world->getNumCollisionObjects();
}

namespace {

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
  using ClosestRayResultCallback::ClosestRayResultCallback;
  int childIndex = -1;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound, Bullet passes the child's index in this field. It reports a hit only when it
    // is nearer than the last, so the index kept belongs to the closest one.
    childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};

}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           uint32_t layerMask, RaycastHit* hit) {
  const float len = glm::length(direction);
  if (!(len > 1e-5f) || !(maxDistance > 0) || !std::isfinite(len)) return false;
  const float dist = std::min(maxDistance, 1e6f);
  const glm::vec3 dir = direction / len;
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
  ClosestRay cb(from, to);
  cb.m_collisionFilterGroup = kQueryBit;
  cb.m_collisionFilterMask = static_cast<int>(layerMask & kAllLayers);
  if (impl_->structureDirty || impl_->ArrivedOn(layerMask)) {
    // A body or collider came onto the asked layers since the last sync: the world is brought up
    // to date and asked through its broadphase.
    impl_->Sync();
    impl_->world->rayTest(from, to, cb);
  } else {
    impl_->RayAtPlaces(from, to, cb);
  }
  if (!cb.hasHit()) return false;
  const auto* o = static_cast<const PhysObject*>(cb.m_collisionObject->getUserPointer());
  if (!o) return false;
  if (hit) {
    hit->point = ToGlm(cb.m_hitPointWorld);
    hit->normal = ToGlm(cb.m_hitNormalWorld);
    hit->distance = cb.m_closestHitFraction * dist;
    hit->collider = o->ColliderAt(cb.childIndex);
    hit->rigidbody = o->kind == PhysObject::Kind::Body ? o->rigidBody : (hit->collider ? hit->collider->attachedRigidbody() : nullptr);
    hit->gameObject = hit->collider ? hit->collider->gameObject() : o->object;
  }
  return true;
}

namespace {

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self = nullptr;
  uint32_t layers = 0;
  bool triggers = false;
  std::vector<Collider*> found;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    auto* o = obj ? static_cast<PhysObject*>(obj->getUserPointer()) : nullptr;
    if (!o) return false;
    if (o->IsTrigger() && !triggers) return false;
    return OnLayers(*o->object, layers);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() > 0) return 0;
    const bool firstIsSelf = w0->getCollisionObject() == self;
    const btCollisionObject* other = firstIsSelf ? w1->getCollisionObject() : w0->getCollisionObject();
    auto* o = static_cast<PhysObject*>(other->getUserPointer());
    if (!o) return 0;
    Collider* c = o->ColliderAt(firstIsSelf ? index1 : index0);
    if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return 0;
  }
};

}  // namespace

int PhysicsWorld::SphereOverlap(const glm::vec3& center, float radius, uint32_t layerMask,
                                std::vector<Collider*>& out, bool includeTriggers) {
  if (!(radius > 0) || !std::isfinite(radius)) return 0;
  impl_->SyncForQuery();
  btSphereShape sphere(radius);
  // The probe lives on the stack and is not added to the world, so nothing can collide with it in
  // a step.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  btTransform t;
  t.setIdentity();
  t.setOrigin(ToBt(center));
  probe.setWorldTransform(t);
  OverlapCallback cb;
  cb.self = &probe;
  cb.layers = layerMask & kAllLayers;
  cb.triggers = includeTriggers;
  impl_->world->contactTest(&probe, cb);
  // Bullet's order depends on its internal tree; sorting by instance id gives callers a repeatable
  // one.
  std::sort(cb.found.begin(), cb.found.end(),
            [](const Collider* a, const Collider* b) { return a->InstanceID() < b->InstanceID(); });
  // Results are appended and `out` is not cleared; the count returned covers this call alone.
  out.insert(out.end(), cb.found.begin(), cb.found.end());
  return static_cast<int>(cb.found.size());
}

namespace Physics {

bool Raycast(Scene& scene, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
             uint32_t layerMask, RaycastHit* hit) {
  PhysicsWorld* w = PhysicsWorld::Of(scene);
  // A scene without a physics world hits nothing.
  return w && w->Raycast(origin, direction, maxDistance, layerMask, hit);
}

int SphereOverlap(Scene& scene, const glm::vec3& center, float radius, uint32_t layerMask,
                  std::vector<Collider*>& out, bool includeTriggers) {
  PhysicsWorld* w = PhysicsWorld::Of(scene);
  return w ? w->SphereOverlap(center, radius, layerMask, out, includeTriggers) : 0;
}

}  // namespace Physics

}  // namespace plat
