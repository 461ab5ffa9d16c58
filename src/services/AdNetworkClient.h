// Wraps the advertising SDK: starts it, keeps the banner, the interstitial and the native advert
// loaded, loads a rewarded video on demand and shows it as soon as it has loaded, and turns the
// SDK's events into result codes (1 shown / watched to the reward, 0 otherwise).
//
// Every interstitial and rewarded request gets exactly one answer: one that is superseded by a
// newer request, cancelled, fails to show, or hears nothing from the SDK answers 0 (the last two
// after a time-out in real time), so the game always goes on.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "platform/scene/object.h"
#include "platform/scene/template.h"
#include "platform/services/services.h"

namespace services {

class UI_NativeBanner;

class AdNetworkClient : public core::SceneSingleton<AdNetworkClient> {
  BRAWLER_COMPONENT(AdNetworkClient)
 public:
  // Unit identifiers and the test device (settings).
  std::string bannerUnit = "house-banner";
  std::string interstitialUnit = "house-interstitial";
  std::string rewardUnit = "house-reward";
  std::string nativeUnit = "house-native";
  std::string testDevice = "house-test-device";

  bool bannerInit = false;
  bool useBanner = false;
  bool loadvideoReq = false;
  bool redwardSuccess = false;
  bool unifiedNativeAdLoaded = false;
  bool loadCompleteNativeAd = false;
  float nativeAdRefreshTime = 60;
  float refreshNativeAdTime = 0;
  plat::Ref<UI_NativeBanner> NativeAdsObject;
  plat::NativeAdvert nativeAd;

  // Real seconds the SDK may take to load a video, to open a shown advert, and to close an open one.
  float loadTimeout = 20;
  float openTimeout = 5;
  float closeTimeout = 600;

  void Serialize(plat::Fields& f) override;
  void Update() override;
  void OnDestroy() override;

  void InitAds();
  void SetUseBanner(bool enable);
  void ShowBanner(bool enable);
  void RequestBanner();
  void RequestInterstitial();
  void InitVideoReward();
  void RequestNativeAd();
  void ShowInterstitial(std::function<void(int)> finish);
  void ShowRewardBasedVideo(std::function<void(int)> ready, std::function<void(int)> result);
  void RequestRewardBasedVideo();
  // Gives up the rewarded request still loading: its video is not shown and it answers 0.
  void CancelShowRewardBasedVideo();
  bool IsVideoReady() const { return true; }
  bool IsLoadCompleteNativeAd() const { return loadCompleteNativeAd; }
  void CheckNativeAdLoad();

  // Where a full-screen request stands (for tests and logs).
  enum class Stage { None, Loading, Showing, Open };
  Stage interstitialStage() const { return interstitial_.stage; }
  Stage rewardStage() const { return reward_.stage; }

 private:
  // One caller waiting for its answer, and the deadline (real time) of the SDK's next step.
  struct Waiting {
    Stage stage = Stage::None;
    double deadline = -1;
  };
  plat::Adverts* sdk() const { return services().adverts; }
  double Now() const;
  void OnAdEvent(const plat::AdEvent& e);
  void OnBannerEvent(const plat::AdEvent& e);
  void OnInterstitialEvent(const plat::AdEvent& e);
  void OnRewardEvent(const plat::AdEvent& e);
  void OnNativeEvent(const plat::AdEvent& e);
  plat::AdRequest Request(const std::string& unit, bool markTestDevice) const;
  void Expect(Waiting& w, Stage stage, float timeout);
  // Answers the interstitial's caller (once) and forgets it.
  void FinishInterstitial(int code);
  // Answers the rewarded caller's result (once) and forgets the request.
  void FinishReward(int code);
  // A load that failed or never answered: ready(0) lets the caller try another provider.
  void RewardLoadFailed();
  // An answer for a caller that must not hear it inside its own call: sent on the next frame.
  void Later(std::function<void(int)> fn, int code);
  void CheckTimeouts();

  bool bannerCreated_ = false;
  std::function<void(int)> finishInterstitial_;
  std::function<void(int)> readyAdsEnd_;
  std::function<void(int)> showAdsEnd_;
  Waiting interstitial_;
  Waiting reward_;
  std::vector<std::pair<std::function<void(int)>, int>> later_;
};

}  // namespace services
