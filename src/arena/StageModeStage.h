// A stage of the stage mode: besides the arena it has a bridge (hidden until the stage is
// cleared) over which the human fighter crosses to the next stage, and the place where the
// fighter waits for the bridge.
#pragma once
#include "arena/Stage.h"

namespace arena {

class StageModeStage : public Stage {
  BRAWLER_COMPONENT(StageModeStage)
 public:
  static constexpr const char* kBridgeClip = "Stage_Bridge_Appear_01";

  plat::Ref<plat::GameObject> bridge;
  plat::Ref<plat::GameObject> bridgeEnterPos;

  void Serialize(plat::Fields& f) override;
  void Awake() override;

  // Shows the bridge and plays its appearing animation.
  void ShowBridge();
  // Slides stageObject from where it is to `endPos` (world) in `waitTime` seconds of game time.
  void Move(const glm::vec3& endPos, float waitTime);
  // Sets the local position of stageObject.
  void SetPosition(const glm::vec3& pos);
};

}  // namespace arena
