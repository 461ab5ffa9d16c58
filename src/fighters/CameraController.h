// The camera rig: pages (lobby, play, zoom, weapon) and the follow logic in a match.
// Easing and the follow targets come with the controls.
#pragma once
#include "core/GameTypes.h"
#include "core/singleton.h"
#include "platform/camera.h"

namespace fighters {

class CameraController : public core::SceneSingleton<CameraController> {
  BRAWLER_COMPONENT(CameraController)
 public:
  plat::Ref<plat::Camera> camera;
  bool run = false;
  core::CameraPage page = core::CameraPage::lobby;
  bool followDefault = false;

  void Serialize(plat::Fields& f) override;
  void ChangeCameraPosition(core::CameraPage p);
  // Follow the default target (the human fighter) at the default distances.
  void SetDefaultTarget() { followDefault = true; }
};

}  // namespace fighters
