// Inside the physics world: the Bullet objects behind bodies and colliders. Only the physics
// sources include this; game code sees physics.h, rigid_body.h and collider.h.
#pragma once
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/scene/object.h"

namespace plat {

inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

// Whether the object's layer is one of the mask's (a layer outside 0..29 counts as Default).
bool OnLayers(const GameObject& g, uint32_t layers);

// Filter bits: layers use bits 0..29; triggers and queries have a bit each.
constexpr int kTriggerBit = 1 << 30;
// Manifolds and pair algorithms in Bullet's own pools; more come from the blocks a match stocks.
constexpr int kPooledPairs = 512;
constexpr int kQueryBit = static_cast<int>(1u << 31);

// One collision object of the world: the body of a RigidBody (its non-trigger colliders and
// those of its children: one at the body's place stands as its shape, several are the children
// of its compound shape), or a piece of its own for a trigger or for a collider with no body
// (static, or kinematic once its object moves). A record that went keeps its Bullet objects
// for the next body or piece.
struct PhysObject {
  enum class Kind { Body, Piece };
  Kind kind = Kind::Piece;
  int32_t id = 0;                    // stable, in creation order: keys contact pairs
  PhysicsWorld::Impl* world = nullptr;
  RigidBody* rigidBody = nullptr;    // Body: its component; Piece: the body a trigger rides on
  Collider* collider = nullptr;      // Piece: its collider
  GameObject* object = nullptr;      // the object whose place it takes
  std::unique_ptr<btCompoundShape> compound;  // the shape when it has several, or one set off
  std::vector<Collider*> members;             // a body's colliders, in child order
  // A shape standing alone off its object's place: the collision object stands at the object's
  // place times this offset.
  bool offset = false;
  btTransform shapeOffset = btTransform::getIdentity();
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btRigidBody> rb;
  bool inWorld = false;
  int group = 0, mask = 0;           // the filter it was added with
  int filterLayer = -1;              // the object's layer when the filter was last worked out
  uint32_t filterSerial = 0;         // and the collision matrix's serial then
  uint64_t syncedVersion = 0;        // the object's transform version the body last matched
  bool movingPiece = false;          // a piece that follows its moving object as a kinematic body
  bool stepped = false;              // has been in the world during a step
  glm::vec3 preStepVelocity{0};

  bool IsTrigger() const;
  bool IsDynamic() const;            // a body that physics moves
  Collider* ColliderAt(int childIndex) const;
};

// The contact state of one pair during the last step.
struct ContactPair {
  Ref<Collider> colliderA, colliderB;  // A is the object with the smaller id
  Ref<GameObject> objectA, objectB;
  Ref<RigidBody> bodyA, bodyB;
  bool trigger = false;
  bool report = false;                 // events are delivered for this pair
  int contactCount = 0;
  ContactPoint contacts[Collision::kMaxContacts];  // normals point from B towards A
  glm::vec3 velocityA{0}, velocityB{0};
};

// A pair's contact state with its key (the two object ids, smaller first).
struct KeyedContactPair {
  std::pair<int32_t, int32_t> key;
  ContactPair pair;
};

// A manifold of the last step with touching points, before its pair's entry is made.
struct TouchingManifold {
  std::pair<int32_t, int32_t> key;  // the two object ids, smaller first
  int index = 0;                    // its place among the dispatcher's manifolds
  int first = 0;                    // its first touching point
  bool swapped = false;             // the manifold's first body is the pair's second
  PhysObject* a = nullptr;
  PhysObject* b = nullptr;
  btPersistentManifold* manifold = nullptr;
};

enum class ContactEventType { Enter, Stay, Exit };

struct ContactEvent {
  ContactEventType type;
  ContactPair pair;
};

// Bullet's solver with room for a match's crowd: its lists of bodies and contact rows grow only
// past what a match start reserved.
struct ReservingSolver : btSequentialImpulseConstraintSolver {
  void Reserve(int bodies, int contacts) {
    m_tmpSolverBodyPool.reserve(bodies + 1);
    m_tmpSolverContactConstraintPool.reserve(contacts);
    m_tmpSolverContactFrictionConstraintPool.reserve(2 * contacts);
    m_orderTmpConstraintPool.reserve(contacts);
    m_orderFrictionConstraintPool.reserve(2 * contacts);
  }
};

struct PhysicsWorld::Impl {
  PhysicsWorld* owner = nullptr;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<ReservingSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;

  std::vector<std::unique_ptr<PhysObject>> bodies;  // RigidBody bodies, in enable order
  std::vector<std::unique_ptr<PhysObject>> pieces;  // collider pieces, in creation order
  // Pieces that went, kept for the next ones: a collider that comes and goes during play (a
  // thrown ball, a laid mine) makes its piece without touching the heap for the record itself.
  std::vector<std::unique_ptr<PhysObject>> sparePieces;
  // Bodies taken out of the world, emptied but with their members' room, for the next body added
  // (a wave's fighters come onto the floor without a heap allocation).
  std::vector<std::unique_ptr<PhysObject>> spareBodies;
  std::vector<Collider*> colliders;                 // active colliders, in enable order
  int32_t nextId = 1;
  bool structureDirty = true;  // the first sync looks at every collider
  bool filtersDirty = false;
  bool membersChanged = true;  // a body or collider came or went since the last whole sync
  // Bodies and colliders that came since the last whole sync: until it, their objects are not
  // (or not wholly) in the Bullet world. Those that went are taken out at once.
  std::vector<Component*> arrivals;
  uint32_t masksSerial = 1;    // changes with every change of the layer collision matrix
  bool stepSyncing = false;    // inside the sync just before a step
  uint64_t placesStamp = 0;    // the newest transform stamp when every place was last matched
  // Pairs touching during the last step, sorted by key. The step's scratch lists keep their
  // capacity, so a running match collects contacts without touching the heap.
  std::vector<KeyedContactPair> pairs;
  std::vector<KeyedContactPair> currentPairs;
  std::vector<TouchingManifold> touching;
  std::vector<ContactEvent> events;

  // Registration from the components.
  void AddBody(RigidBody* rb);
  void RemoveBody(RigidBody* rb);
  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);

  // Marks the colliders that belong to the body for the next sync.
  void WantRefresh(const RigidBody* rb);
  // Brings the Bullet world in line with the scene (before a step).
  void Sync();
  // Before an overlap: the whole sync when a body or collider came or went, else only the layer
  // filters and the places game code set.
  void SyncForQuery();
  // A ray against every collision object on the callback's layers where its object stands now
  // (moved by game code since the last sync or not), shape by shape, leaving the Bullet world and
  // its broadphase as they are: what the broadphase sees stays the step's alone. The world's
  // members must be in step on those layers (ArrivedOn).
  void RayAtPlaces(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb) const;
  void SyncPlaces();
  // Whether a body or collider on one of the layers came since the last whole sync.
  bool ArrivedOn(uint32_t layers) const;
  void WriteBack();
  void CollectAndDeliver();

  // Helpers.
  void AddToWorld(PhysObject& o);
  void RemoveFromWorld(PhysObject& o);
  void DropPairs(int32_t id);
  void Filter(const PhysObject& o, int& group, int& mask) const;
  void RefreshCollider(Collider* c, bool moved);
  // Builds the collider's shape when it has none or its kind, size or (when `rescale`) scale
  // changed; the shape it had goes to `old`. Answers whether it built one.
  bool GiveShape(Collider* c, bool rescale, Collider::ShapePtr& old);
  void PrepareShape(Collider* c);  // a shape at its present scale for one that has none
  void RebuildShape(PhysObject& o);
  static btVector3 BoxInertia(const btCollisionShape& shape, float mass);
  static bool MayStandOff(const PhysObject& o, const btTransform& t);
  btTransform Place(const PhysObject& o) const;  // where its collision object stands
  void UpdateChild(PhysObject& holder, Collider* c);
  void DetachFromHost(Collider* c);
  void CreatePiece(Collider* c, RigidBody* owner);
  void DestroyPiece(Collider* c);
  void Follow(PhysObject& o);
  // The object's box in the broadphase, where it stands now (left to the step in its own sync).
  void UpdateBox(PhysObject& o);
  void Teleport(PhysObject& o);
  void UpdateMassProps(PhysObject& o);
  void ReleaseAll();
  btTransform ObjectTransform(const GameObject* g) const;
  btTransform ChildTransform(const PhysObject& holder, const Collider& c) const;
};

}  // namespace plat
