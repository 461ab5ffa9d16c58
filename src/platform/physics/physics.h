// The physics world of a scene, on Bullet: steps once per fixed step, keeps the bodies of
// RigidBody and collider components in step with their objects, reports contacts and trigger
// entries to the objects' components, and answers ray and overlap queries by layer.
//
// Each fixed step (PhysicsWorld::Step, called by the scene after the FixedUpdate pass):
//   1. bodies and colliders whose object moved since the last step are moved there (a dynamic
//      body keeps its velocity and the forces already added), new or changed colliders rebuilt;
//   2. one Bullet step of exactly the fixed length;
//   3. dynamic bodies write their place back to their objects;
//   4. touching pairs are compared with the previous step and the enter, stay and exit events,
//      collected first, are delivered in a reproducible order (pairs keyed by stable ids).
// Collision events reach every component of both objects (and of the object with the RigidBody
// when the collider sits on a child of it), disabled components included (a callback may enable
// one), and only for pairs where one side is a dynamic body. Collision::relativeVelocity is the
// other body's velocity minus this one's, both taken before the step that made the contact.
// Trigger entries reach both sides when either side has a RigidBody. A callback may destroy or
// deactivate objects: later events whose objects are gone are skipped.
//
// Layers: an object's layer (0..29) is its filter group; SetLayerCollision switches pairs of
// layers off. Triggers carry their own filter bit, so rays and overlaps never see them.
//
// The world must outlive the scene it is attached to, or be detached first (Detach).
#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/scene/scene.h"

namespace plat {

class Collider;
class RigidBody;

// How AddForce changes a body's motion.
enum class ForceMode {
  Force,           // continuous: acts for one fixed step, velocity += force × step ÷ mass
  Impulse,         // velocity += force ÷ mass at once
  VelocityChange,  // velocity += force at once, whatever the mass
  Acceleration,    // continuous, mass ignored: velocity += force × step
};

struct RaycastHit {
  glm::vec3 point{0};
  glm::vec3 normal{0};
  float distance = 0;
  Collider* collider = nullptr;
  RigidBody* rigidbody = nullptr;     // the body the collider belongs to, if any
  GameObject* gameObject = nullptr;   // the collider's object
};

class PhysicsWorld : public PhysicsBackend {
 public:
  static constexpr int kMaxLayers = 30;  // layers 30 and 31 fall back to Default here
  static constexpr uint32_t kAllLayers = (1u << kMaxLayers) - 1;

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Becomes the scene's physics and takes in the components already active there.
  void Attach(Scene& scene);
  // Leaves the scene: every body is removed and the scene has no physics any more.
  void Detach();
  Scene* scene() const { return scene_; }

  // The world attached to a scene, or nullptr.
  static PhysicsWorld* Of(const Scene& scene);

  void Step(float dt) override;
  uint64_t stepCount() const { return stepCount_; }
  // Wall seconds spent inside Bullet's own steps so far (for the benches' split of a frame).
  double bulletSeconds() const { return bulletSeconds_; }

  // Has room for `more` collider pieces (triggers, static colliders) and as many bodies beyond
  // those in the world now, for their colliders on the world's list and for the contacts of that
  // many objects, Bullet's own included (its broadphase entries, shapes, solver rows and lists),
  // so that colliders coming and going and crowds touching during a match allocate nothing.
  void ReserveForMatch(int morePieces);
  // Builds the shapes of every collider under `root` that has none yet, active or not, at its
  // present scale: a stocked object (a wave's fighter, a model kept for later) then comes into
  // play mid-match without building one.
  void PrepareShapes(GameObject& root);

  void SetGravity(const glm::vec3& g);
  glm::vec3 gravity() const { return gravity_; }

  // The layer collision matrix (every pair collides until switched off).
  void SetLayerCollision(int layerA, int layerB, bool collide);
  bool LayersCollide(int layerA, int layerB) const;
  // Mask of the named layers, for queries.
  static uint32_t LayerMask(Scene& scene, std::initializer_list<std::string_view> names);

  // The nearest non-trigger collider on the layers of `layerMask` along the ray, within
  // maxDistance. A ray that starts inside a sphere does not hit that sphere. Between steps it
  // meets each collider where its object stands now and moves nothing in the Bullet world, so
  // rays asked during a frame leave the next step as it would be without them.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
               RaycastHit* hit = nullptr);
  // Colliders touching the sphere, in a stable order (triggers only when asked for).
  int SphereOverlap(const glm::vec3& center, float radius, uint32_t layerMask, std::vector<Collider*>& out,
                    bool includeTriggers = false);

  // Number of collision objects in the Bullet world, after bringing it up to date
  // (for tests and the debug overlay).
  int objectCount();

  // Takes every object out and puts it back, in creation order, into a fresh broadphase: the
  // steps that follow then depend only on the objects' places and motion, not on how long the
  // world ran before. (The broadphase's tree and pair list change with every step and every
  // object that came and went, and they set the order in which contacts are solved; a contact
  // solved in another order ends a little elsewhere.) Resting contacts start again without
  // their remembered impulses. The game calls it when a match starts.
  void ResetBroadphase();

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
  Scene* scene_ = nullptr;
  glm::vec3 gravity_{0, -9.81f, 0};
  uint32_t layerMasks_[kMaxLayers];
  uint64_t stepCount_ = 0;
  double bulletSeconds_ = 0;
};

// Queries through the scene, for game code that holds no world.
namespace Physics {
bool Raycast(Scene& scene, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
             uint32_t layerMask, RaycastHit* hit = nullptr);
int SphereOverlap(Scene& scene, const glm::vec3& center, float radius, uint32_t layerMask,
                  std::vector<Collider*>& out, bool includeTriggers = false);
}  // namespace Physics

}  // namespace plat
