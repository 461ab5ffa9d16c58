// A behaviour attached to a scene object, with the callbacks the scene calls on it.
// The order of a frame and of a component's life is written once, in scene.h.
#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <string>

#include "platform/scene/object.h"
#include "platform/scene/routine.h"

namespace plat {

class GameObject;
class Collider;
class RigidBody;
class Fields;
class Services;
struct Time;

struct ContactPoint {
  glm::vec3 point{0};
  glm::vec3 normal{0};  // points from the other body towards this one
  float separation = 0;
};

// One physics contact as a component receives it.
struct Collision {
  static constexpr int kMaxContacts = 4;
  GameObject* gameObject = nullptr;  // the other object
  Collider* collider = nullptr;      // the other collider
  RigidBody* rigidbody = nullptr;    // the other body, if it has one
  glm::vec3 relativeVelocity{0};
  int contactCount = 0;
  ContactPoint contacts[kMaxContacts];
};

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject* gameObject() const { return owner_; }
  // The registered type name (see ComponentRegistry).
  virtual const char* TypeName() const = 0;

  // Reads and writes this component's own fields; one function serves both directions.
  virtual void Serialize(Fields& f) {}

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Active in the hierarchy and enabled.
  bool isActiveAndEnabled() const;

  // Routines owned by this component.
  RoutineHandle StartRoutine(Routine r);
  void StopRoutine(RoutineHandle& h);
  void StopAllRoutines();

  // Callbacks (all empty by default).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // A component that keeps one of these three empty is dropped from that pass the first time the
  // scene calls it, so a frame only walks the components that do something in it.
  virtual void FixedUpdate();
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}
  virtual void OnCollisionEnter(const Collision& c) {}
  virtual void OnCollisionStay(const Collision& c) {}
  virtual void OnCollisionExit(const Collision& c) {}
  virtual void OnTriggerEnter(Collider* other) {}
  virtual void OnTriggerExit(Collider* other) {}

  // Convenience accessors through the owner.
  const Time& time() const;
  // The outside services of the scene (an empty bundle when the scene has none).
  Services& services() const;

 private:
  friend class Scene;
  friend class GameObject;
  friend class RoutineScheduler;
  GameObject* owner_ = nullptr;
  int routines_ = 0;            // its routines not yet ended, so disabling one with none is free
  int typeIndex_ = -1;          // ComponentTypeIndex of its type name
  uint8_t wantsPasses_ = 0x7;   // bit per frame pass (Scene::Pass) whose callback is not the empty one
  uint8_t inPasses_ = 0;        // bit per frame pass whose list holds it now
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
  bool destroyed_ = false;
};

}  // namespace plat

// Declares the registered type name inside a component class.
#define BRAWLER_COMPONENT(Type)                         \
 public:                                                \
  static constexpr const char* kTypeName = #Type;       \
  const char* TypeName() const override { return kTypeName; }
// The same for a class whose name differs from the type name its templates use.
#define BRAWLER_COMPONENT_NAMED(Type, Name)      \
 public:                                         \
  static constexpr const char* kTypeName = Name; \
  const char* TypeName() const override { return kTypeName; }
