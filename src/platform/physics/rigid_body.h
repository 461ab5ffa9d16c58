// A body that physics moves: mass, gravity on or off, kinematic on or off, drag, frozen axes,
// velocity and forces. Its colliders are those on its object and on children without a body of
// their own. Setting the object's position (game code gliding a fighter) moves the body there
// and keeps its velocity and the forces added this step. A kinematic body follows its object
// and is moved only by game code.
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/component.h"
#include "platform/physics/physics.h"

namespace plat {

struct PhysObject;

class RigidBody final : public Component {
  BRAWLER_COMPONENT(RigidBody)
 public:
  ~RigidBody() override;

  // Fields (templates set them; code may set them directly or through the setters below, and
  // the world applies a changed field before the next step or query).
  // Sane ranges a template's values must keep to (checked when it is read).
  static constexpr float kMaxMass = 1000;
  static constexpr float kMaxDrag = 1000;
  float mass = 1;
  bool useGravity = true;
  bool isKinematic = false;
  float drag = 0;            // per second: velocity shrinks by 1 ÷ (1 + drag × step) each step
  float angularDrag = 0.05f;
  bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;
  bool freezePositionX = false, freezePositionY = false, freezePositionZ = false;

  void Serialize(Fields& f) override;

  void SetUseGravity(bool on);
  void SetKinematic(bool on);
  void SetDrag(float d);

  // A kinematic body reads as still (0) whatever game code does to its object.
  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& v);
  void SetAngularVelocity(const glm::vec3& w);

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

  // True while the body takes part in the world (active, enabled, with a world).
  bool simulated() const { return body_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend struct PhysicsWorld::Impl;
  friend struct PhysObject;
  PhysObject* body_ = nullptr;  // set while the body is in a world
  // What the Bullet body was last given, to notice changed fields.
  float appliedMass_ = -1, appliedDrag_ = -1, appliedAngularDrag_ = -1;
  bool appliedGravity_ = false, appliedKinematic_ = false;
  int appliedFreeze_ = -1;
  // Kept while the body is out of the world, and handed to it when it comes back.
  glm::vec3 velocity_{0}, angularVelocity_{0};
  void Apply();
};

}  // namespace plat
