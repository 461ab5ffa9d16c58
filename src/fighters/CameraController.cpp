/*
 * Places the camera for the lobby and play pages and moves it during a match. Two follow steps
 * share the `run` switch: UpdateCamera tracks one fighter, LateUpdate tracks a group, and a
 * non-empty group turns the first off so they never compete. Init must have taken the camera and
 * default offsets first; without a camera, both steps and the page placements do nothing.
 */
#include "fighters/CameraController.h"

#include <algorithm>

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

void CameraController::Init() {
  SceneSingleton::Init();
  // Goes on only for the registered instance and only once, so a repeated call can't undo offsets
  // or a target chosen since.
  if (created_ || !IsInstance() || instance() != this) return;
  created_ = true;
  if (!camera) camera.Reset(gameObject()->GetComponentInChildren<plat::Camera>(true));
  distanceX = xDistance;
  distanceY = yDistance;
  distanceZ = zDistance;
  targetIndex = 1;
  currentTarget = target;
}

void CameraController::UpdateCamera() {
  if (!group.empty()) return;  // the group is followed in LateUpdate
  plat::GameObject* t = currentTarget.get();
  plat::Camera* cam = camera.get();
  if (!t || !run || !cam) return;
  const glm::vec3 tp = t->position();
  const float dx = testMode ? xDistance : distanceX;
  const float dy = testMode ? yDistance : distanceY;
  const float dz = testMode ? zDistance : distanceZ;
  plat::GameObject* co = cam->gameObject();
  // x and z snap to the target, but height covers a tenth of the gap per call. With yBoundary 25
  // and dy 10, a target at 30 wants 40, so a camera at 20 moves to 22; a target at 25 or lower
  // wants the play page's height.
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

// Leaves `run` and the group alone: while a group is set, it is still what the camera follows.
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

void CameraController::FollowGroup(const std::vector<plat::GameObject*>& members) {
  group.clear();
  for (plat::GameObject* m : members) group.emplace_back(m);
  living_.reserve(group.size());  // play takes no room frame by frame
}

glm::vec3 CameraController::GroupPlace(const std::vector<glm::vec3>& living) const {
  glm::vec3 mid(0);
  for (const glm::vec3& p : living) mid += p;
  // The divisor is at least 1, so an empty list gives the plain offsets instead of dividing by
  // zero.
  mid /= static_cast<float>(std::max<size_t>(living.size(), 1));
  float spread = 0;
  for (const glm::vec3& p : living) spread = std::max(spread, glm::length(glm::vec2(p.x - mid.x, p.z - mid.z)));
  // Spread is the farthest member's ground distance from the middle, so jumps don't count. Two
  // members 10 apart have spread 5 and pull 1 + 5 * 0.07 = 1.35 at the default settings.
  const float pull = std::clamp(1 + spread * groupPullPerUnit, 1.0f, groupPullMax);
  // Back along the play view's own line, so the group stays where one fighter would be.
  const glm::vec3 offset(xDistance, yDistance, zDistance);
  return glm::vec3(mid.x, 0, mid.z) + offset * pull;
}

void CameraController::LateUpdate() {
  plat::Camera* cam = camera.get();
  if (group.empty() || !run || !cam) return;
  living_.clear();
  for (const auto& m : group)
    if (const plat::GameObject* o = m.get(); o && o->activeInHierarchy() && o->position().y > -1)
      living_.push_back(o->position());
  if (living_.empty()) return;  // everybody down: the camera waits where it is
  plat::GameObject* co = cam->gameObject();
  // Closes a fixed share of the remaining distance each frame, so a member dropping out shifts the
  // view gradually.
  co->SetPosition(glm::mix(co->position(), GroupPlace(living_), groupEase));
}

}  // namespace fighters
