// The on-screen touch controller: pads and buttons that report to a PlayControllerEvent.
// The floating stick's pointer handling comes with the controls.
#pragma once
#include "fighters/PlayControllerEvent.h"
#include "platform/camera.h"
#include "platform/component.h"

namespace fighters {

class PlayController : public plat::Component {
  BRAWLER_COMPONENT(PlayController)
 public:
  bool useRightPad = true;
  bool useButton01 = false;
  bool useButton02 = false;
  bool useAim = false;
  int resetCount = 0;

  void Init(plat::Camera* camera) { camera_ = camera; }
  void SetEventReceiver(PlayControllerEvent* receiver) { receiver_ = receiver; }
  PlayControllerEvent* receiver() const { return receiver_; }
  plat::Camera* camera() const { return camera_.get(); }
  void Reset() { ++resetCount; }

 private:
  plat::Ref<plat::Camera> camera_;
  PlayControllerEvent* receiver_ = nullptr;
};

}  // namespace fighters
