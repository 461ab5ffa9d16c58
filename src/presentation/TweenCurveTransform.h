// Tweens that move, scale or turn a transform, and the two that fly an object along screen
// points (a coin to the gold counter). An interface node is moved through its rectangle, since
// nodes are placed by their layout, not by their object's own position.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/camera.h"
#include "platform/scene/game_object.h"
#include "presentation/TweenCurve.h"

namespace presentation {

// The world position of an object or of an interface node's pivot (pixels), and setting it.
glm::vec3 TweenWorldPosition(const plat::GameObject* o);
void SetTweenWorldPosition(plat::GameObject* o, const glm::vec3& p);

// A tween of a transform target: its own object unless the template names another.
class TweenCurveTransformBase : public TweenCurve {
 public:
  plat::Ref<plat::GameObject> target;
  void Serialize(plat::Fields& f) override;
  void Awake() override;
  void SetTarget(plat::GameObject* t) { target.Reset(t); }
};

class TweenCurvePosition : public TweenCurveTransformBase {
  BRAWLER_COMPONENT(TweenCurvePosition)
 public:
  bool isLocal = false;  // local position (an interface node: its anchored position)
  glm::vec3 From{0}, To{0};
  glm::vec3 origin{0};
  void Serialize(plat::Fields& f) override;

 protected:
  void Rollback() override;
  void OnUpdate(float factor) override;
  bool OnPlay() override;

 private:
  glm::vec3 Read() const;
  void Write(const glm::vec3& p);
};

class TweenCurveScale : public TweenCurveTransformBase {
  BRAWLER_COMPONENT(TweenCurveScale)
 public:
  glm::vec3 From{0}, To{0};
  glm::vec3 origin{0};
  void Serialize(plat::Fields& f) override;

 protected:
  void Rollback() override;
  void OnUpdate(float factor) override;
  bool OnPlay() override;
};

class TweenCurveRotation : public TweenCurveTransformBase {
  BRAWLER_COMPONENT(TweenCurveRotation)
 public:
  glm::vec3 From{0}, To{0};  // Euler angles, degrees
  glm::quat origin{1, 0, 0, 0};
  void Serialize(plat::Fields& f) override;

 protected:
  void Rollback() override;
  void OnUpdate(float factor) override;
  bool OnPlay() override;
};

// Flies the target along screen points (x, y pixels; z the distance in front of the camera)
// turned into world points by the interface camera (none: the interface's pixels).
class TweenCurveScreenPositionUI : public TweenCurve {
  BRAWLER_COMPONENT(TweenCurveScreenPositionUI)
 public:
  plat::Ref<plat::GameObject> target;
  plat::Ref<plat::Camera> camera;
  glm::vec3 From{0}, To{0};
  void Serialize(plat::Fields& f) override;
  void SetTarget(plat::GameObject* t) { target.Reset(t); }
  void SetCamera(plat::Camera* c) { camera.Reset(c); }

 protected:
  void Rollback() override {}  // the target reference only: nothing moves back
  void OnUpdate(float factor) override;
  bool OnPlay() override { return target.get() != nullptr; }
};

// Flies the target along screen points of the match camera, at the camera's depth.
class TweenCurveScreenPositionWorld : public TweenCurve {
  BRAWLER_COMPONENT(TweenCurveScreenPositionWorld)
 public:
  plat::Ref<plat::GameObject> target;
  plat::Ref<plat::Camera> mainCamera;
  plat::Ref<plat::Camera> uiCamera;  // kept for the callers that hand both; not used
  glm::vec3 From{0}, To{0};
  void Serialize(plat::Fields& f) override;
  void SetTarget(plat::GameObject* t) { target.Reset(t); }
  void SetCamera(plat::Camera* ui, plat::Camera* main) {
    uiCamera.Reset(ui);
    mainCamera.Reset(main);
  }

 protected:
  void Rollback() override {}
  void OnUpdate(float factor) override;
  bool OnPlay() override { return target.get() != nullptr && mainCamera.get() != nullptr; }
};

}  // namespace presentation
