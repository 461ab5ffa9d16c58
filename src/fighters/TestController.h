// A diagnostic receiver for the controller panel: uses the two buttons only and writes every
// event it gets to the log, to try the controls without a match.
#pragma once
#include "fighters/PlayController.h"
#include "fighters/PlayControllerEvent.h"
#include "platform/scene/component.h"

namespace fighters {

class TestController : public plat::Component, public PlayControllerEvent {
  BRAWLER_COMPONENT(TestController)
 public:
  plat::Ref<PlayController> controller;  // the panel to listen to; none: the scene's panel

  void Serialize(plat::Fields& f) override;
  void Start() override;

  void OnControllerStand() override {}
  void OnControllerMove(const glm::vec3& dir) override;
  void OnControllerAim(const glm::vec3& dir) override {}
  void OnControllerAimFinish(const glm::vec3& dir) override {}
  void OnControllerButton01() override;
  void OnControllerButton02() override;
  void OnControllerButton03(const glm::vec3& pos) override;
};

}  // namespace fighters
