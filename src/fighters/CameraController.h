// The match camera: fixed placements for the lobby and play pages, and in a match the follow
// logic that keeps the camera at its offsets from the followed fighter (by default the human
// fighter), easing its height toward the fighter only while the fighter is high in the air. In a
// party it keeps a group in view instead: it follows the middle of the group's living members
// and pulls back, within a limit, as they spread.
#pragma once
#include <glm/glm.hpp>

#include <vector>

#include "core/GameTypes.h"
#include "core/singleton.h"
#include "platform/scene/camera.h"

namespace fighters {

// A fixed camera placement.
struct CameraSetting {
  glm::vec3 pos{0};
  glm::vec3 rot{0};  // Euler angles, degrees
  float fov = 60;    // vertical field of view, degrees
  void Serialize(plat::Fields& f);
};

class CameraController : public core::SceneSingleton<CameraController> {
  BRAWLER_COMPONENT(CameraController)
 public:
  CameraSetting lobbyCameraSetting;
  CameraSetting playCameraSetting;
  plat::Ref<plat::GameObject> target;  // the default follow target (the human fighter)
  float xDistance = 0, yDistance = 0, zDistance = 0;
  float yBoundary = 25;  // above this target height the camera follows the target's height
  bool testMode = false;  // follow with the default offsets instead of the current ones

  plat::Ref<plat::Camera> camera;  // the scene's choice, else the camera on this object
  float distanceX = 0, distanceY = 0, distanceZ = 0;
  int32_t targetIndex = 1;  // player index of the followed fighter
  plat::Ref<plat::GameObject> currentTarget;
  plat::Ref<plat::GameObject> changeTarget;
  bool run = false;  // the follow logic is active
  // A party's humans; empty: one followed fighter.
  std::vector<plat::Ref<plat::GameObject>> group;
  float groupPullPerUnit = 0.07f;  // the offsets grow by this much per unit of the group's spread
  float groupPullMax = 1.9f;       // and at most to this many times their length
  float groupEase = 0.08f;         // of the way to the wanted place, each frame

  void Serialize(plat::Fields& f) override;

  int32_t GetTargetIndex() const { return targetIndex; }
  void Active(bool on) { run = on; }
  // One step of the follow logic; the followed fighter calls it after its own update.
  void UpdateCamera();
  void ChangeCameraPosition(core::CameraPage page);
  // Back to the default target at the default offsets.
  void ResetState();
  void ResetDistance();
  void SetDistance(const glm::vec3& distance);
  void ChangeTarget(int targetPlayerIndex, plat::GameObject* newTarget);
  // Keeps these fighters in view from now on (none: back to the one followed fighter).
  void FollowGroup(const std::vector<plat::GameObject*>& members);
  // Where the group camera wants to be for these living members' positions: their middle plus
  // the offsets, pulled back by their spread (exposed for tests).
  glm::vec3 GroupPlace(const std::vector<glm::vec3>& living) const;
  void LateUpdate() override;

  // The singleton's creation hook (the accessor calls it on the placed component): also takes
  // the camera and the default offsets and target.
  void Init() override;

 private:
  void Apply(const CameraSetting& s);
  std::vector<glm::vec3> living_;  // the group's members above the water, this frame
  bool created_ = false;
};

}  // namespace fighters
