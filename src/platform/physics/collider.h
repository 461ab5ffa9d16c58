// Collision shapes for the physics world: sphere, box and capsule. A collider belongs to the
// nearest RigidBody on its object or a parent; without one it is static scenery (and follows
// its object as a kinematic body once that object moves, like a sliding stage part). A trigger
// collider only reports entries and exits; nothing bounces off it. The object's scale applies.
// Fields may be changed at any time: the world notices before the next step or query.
#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

#include "platform/scene/component.h"
#include "platform/physics/physics.h"

class btCollisionShape;

namespace plat {

struct PhysObject;
class RigidBody;

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger = false;
  glm::vec3 center{0};  // in the object's own space

  // The body this collider moves with, if any (the nearest RigidBody up the tree).
  RigidBody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Shape kind and its size in the object's space, before scaling.
  enum class Shape { Sphere, Box, Capsule };
  virtual Shape shapeKind() const = 0;
  virtual glm::vec4 dimensions() const = 0;  // kind-specific, compared to notice changes
  void SerializeCommon(Fields& f);

 private:
  friend struct PhysicsWorld::Impl;
  friend struct PhysObject;
  // Owned by the world while the collider is active.
  struct ShapeDeleter {
    void operator()(btCollisionShape* s) const;
  };
  using ShapePtr = std::unique_ptr<btCollisionShape, ShapeDeleter>;
  ShapePtr shape_;
  PhysObject* host_ = nullptr;   // the body whose compound holds this collider
  PhysObject* piece_ = nullptr;  // its own collision object
  PhysicsWorld::Impl* world_ = nullptr;  // set while registered with a world
  bool builtTrigger_ = false;
  glm::vec4 builtDims_{-1};
  glm::vec3 builtScale_{0};
  glm::vec3 builtCenter_{0};
  int builtKind_ = -1;
  uint64_t seenVersion_ = ~0ull;
  bool refreshWanted_ = false;  // its body came or went: the next sync looks at it again
  btCollisionShape* BuildShape(const glm::vec3& scale);
};

class SphereCollider : public Collider {
  BRAWLER_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;
  void Serialize(Fields& f) override;

 protected:
  Shape shapeKind() const override { return Shape::Sphere; }
  glm::vec4 dimensions() const override { return {radius, 0, 0, 0}; }
};

class BoxCollider : public Collider {
  BRAWLER_COMPONENT(BoxCollider)
 public:
  glm::vec3 size{1};
  void Serialize(Fields& f) override;

 protected:
  Shape shapeKind() const override { return Shape::Box; }
  glm::vec4 dimensions() const override { return {size, 0}; }
};

class CapsuleCollider : public Collider {
  BRAWLER_COMPONENT(CapsuleCollider)
 public:
  float radius = 0.5f;
  float height = 2;    // end to end, caps included
  int direction = 1;   // axis: 0 x, 1 y, 2 z
  void Serialize(Fields& f) override;

 protected:
  Shape shapeKind() const override { return Shape::Capsule; }
  glm::vec4 dimensions() const override { return {radius, height, static_cast<float>(direction), 0}; }
};

}  // namespace plat
