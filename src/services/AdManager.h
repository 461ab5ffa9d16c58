// The front end the game calls for adverts. It keeps an ordered list of providers for each of the
// two full-screen kinds, falls through the list when a provider has nothing to show, and turns
// the provider's answer into the integer result code of the caller: 1 shown (a rewarded video:
// watched to its reward), 0 otherwise. Every request gets exactly one answer.
#pragma once
#include <functional>
#include <vector>

#include "core/singleton.h"
#include "platform/scene/routine.h"
#include "platform/scene/template.h"

namespace services {

// A rewarded-video provider: answers ready(1) when its video has loaded (ready(0) when it has
// none), then result(code).
using ShowAdsFunc = std::function<void(std::function<void(int)> ready, std::function<void(int)> result)>;
// An interstitial provider: answers result(code).
using ShowAdsFunc2 = std::function<void(std::function<void(int)> result)>;

class AdManager : public core::SceneSingleton<AdManager> {
  BRAWLER_COMPONENT(AdManager)
 public:
  static constexpr const char* kRequestCountKey = "vendraAdsRequestCount";
  // A shown advert's result 1 reaches the caller this long after it closed (unscaled seconds,
  // so a paused match does not hold it back).
  static constexpr float kResultDelay = 0.3f;

  std::vector<ShowAdsFunc> showRewardAdsTypePriority;
  std::vector<ShowAdsFunc2> showInterstitialAdsTypePriority;
  // +1 for every failed provider request, -1 (never below 0) for every successful one; stored.
  int vendraAdsRequestCount = 0;
  bool useMediation = false;

  void Serialize(plat::Fields& f) override;
  // The advert object (front end and network client) survives scene changes.
  void Awake() override;
  void InitAds();
  void ShowInterstitial(std::function<void(int)> showResult);
  // readyOK is called just before the video is shown.
  void ShowRewardVideo(std::function<void(int)> showResult, std::function<void()> readyOK = {});
  // Gives up the rewarded request still loading: its video is not shown, and it answers 0.
  void CancelShowRewardBasedVideo();

  // The providers of the advert network.
  void ShowInterstitialNetwork(std::function<void(int)> showResult);
  void ShowRewardVideoNetwork(std::function<void(int)> ready, std::function<void(int)> result);

 private:
  void RunShowAds(size_t index, std::function<void(int)> showResult, std::function<void()> readyOK);
  void RunShowInterstitial(size_t index, std::function<void(int)> showResult);
  void CountRequest(bool success);
  plat::Routine ShowWait(float seconds, std::function<void()> callback);
};

}  // namespace services
