/*
 * Places the match camera, either at a fixed page placement or by following a target one step per
 * UpdateCamera call. The serialized x, y and z distances are the defaults, and Init and ResetState
 * copy them into the working offsets that SetDistance changes. Following needs a target, a camera
 * and the run flag, and a missing one makes the step do nothing.
 */
#include "fighters/CameraController.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/game_object.h"
#include "platform/scene/template.h"

namespace fighters {

void CameraSetting::Serialize(plat::Fields& f) { f("pos", pos)("rot", rot)("fov", fov); }

void CameraController::Serialize(plat::Fields& f) {
  f("lobbyCameraSetting", lobbyCameraSetting)("playCameraSetting", playCameraSetting)("target", target)(
      "xDistance", xDistance)("yDistance", yDistance)("zDistance", zDistance)("yBoundary", yBoundary)(
      "testMode", testMode)("camera", camera);
}

// The created_ flag lets the setup run only once, and only on the component that is the current
// instance, so a repeated call cannot undo later target or offset changes.
void CameraController::Init() {
  SceneSingleton::Init();
  if (created_ || !IsInstance() || instance() != this) return;
  created_ = true;
  if (!camera) camera.Reset(gameObject()->GetComponentInChildren<plat::Camera>(true));
  distanceX = xDistance;
  distanceY = yDistance;
  distanceZ = zDistance;
  targetIndex = 1;
  currentTarget = target;
}

// X and z snap to the target plus offset, while height closes a tenth of the remaining gap per
// call: from 10 toward 20 it goes to 11, then 11.9. The easing therefore depends on how often this
// is called, not on elapsed time.
void CameraController::UpdateCamera() {
  plat::GameObject* t = currentTarget.get();
  plat::Camera* cam = camera.get();
  if (!t || !run || !cam) return;
  const glm::vec3 tp = t->position();
  const float dx = testMode ? xDistance : distanceX;
  const float dy = testMode ? yDistance : distanceY;
  const float dz = testMode ? zDistance : distanceZ;
  plat::GameObject* co = cam->gameObject();
  // At or below the boundary the goal is the play page's height, so the camera also eases back
  // down after a high jump.
  const float wanted = tp.y > yBoundary ? tp.y + dy : playCameraSetting.pos.y;
  const float y = glm::mix(co->position().y, wanted, 0.1f);
  co->SetPosition({tp.x + dx, y, tp.z + dz});
}

void CameraController::Apply(const CameraSetting& s) {
  plat::Camera* cam = camera.get();
  if (!cam) return;
  plat::GameObject* co = cam->gameObject();
  co->SetPosition(s.pos);
  co->SetRotation(glm::quat(glm::radians(s.rot)));  // the same Euler convention as the scene files
  cam->fieldOfView = s.fov;
}

void CameraController::ChangeCameraPosition(core::CameraPage page) {
  switch (page) {
    case core::CameraPage::play: Apply(playCameraSetting); break;
    case core::CameraPage::lobby: Apply(lobbyCameraSetting); break;
    case core::CameraPage::playZoom:
    case core::CameraPage::weapon: break;  // these pages keep the camera where it is
  }
}

// Leaves run and changeTarget as they are.
void CameraController::ResetState() {
  distanceX = xDistance;
  distanceY = yDistance;
  distanceZ = zDistance;
  targetIndex = 1;
  currentTarget = target;
}

void CameraController::ResetDistance() { ResetState(); }

void CameraController::SetDistance(const glm::vec3& distance) {
  distanceX = distance.x;
  distanceY = distance.y;
  distanceZ = distance.z;
}

void CameraController::ChangeTarget(int targetPlayerIndex, plat::GameObject* newTarget) {
  targetIndex = targetPlayerIndex;
  currentTarget.Reset(newTarget);
  changeTarget.Reset(newTarget);
}

}  // namespace fighters
