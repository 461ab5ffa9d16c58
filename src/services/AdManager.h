// The front end the game calls for adverts: turns the advert service's answer into the
// integer result codes (1 shown / watched to the reward, 0 otherwise).
#pragma once
#include <functional>

#include "core/singleton.h"

namespace services {

class AdManager : public core::SceneSingleton<AdManager> {
  BRAWLER_COMPONENT(AdManager)
 public:
  void InitAds();
  void ShowInterstitial(std::function<void(int)> showResult);
  // readyOK is called just before the video is shown.
  void ShowRewardVideo(std::function<void(int)> showResult, std::function<void(int)> readyOK = {});
};

// Keeps the banner: the game wants it visible from 10 seconds after start-up.
class AdNetworkClient : public core::SceneSingleton<AdNetworkClient> {
  BRAWLER_COMPONENT(AdNetworkClient)
 public:
  bool useBanner = false;
  void SetUseBanner(bool enable);
};

}  // namespace services
