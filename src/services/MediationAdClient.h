// The wrapper of a second advert network. No flow of the game uses it: the advert front end
// registers only the network client's providers.
#pragma once
#include <functional>

#include "platform/scene/component.h"
#include "platform/scene/routine.h"

namespace services {

class MediationAdClient : public plat::Component {
  BRAWLER_COMPONENT(MediationAdClient)
 public:
  std::function<void(int)> callbackRewardVideo;
  int rewardResult = 0;
  int retryCount = 0;

  // Waits `time` seconds of game time, then calls `callback`.
  plat::Routine ShowWait(float time, std::function<void()> callback);
};

}  // namespace services
