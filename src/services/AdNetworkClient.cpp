/*
 * Runs each advert placement as a small state machine driven by two sources: SDK events, routed by
 * OnAdEvent, and Update, which sends postponed answers and enforces deadlines. InitAds connects
 * the listener and starts the first loads. The interstitial is loaded ahead and reloaded after
 * use, while a rewarded video is loaded when asked for and shown from its Loaded event. The stage
 * in each Waiting record decides whether an event still matters, so events arriving after a
 * time-out do not answer a caller twice.
 */
#include "services/AdNetworkClient.h"

#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "services/UI_NativeBanner.h"

namespace services {

using plat::AdEventKind;
using plat::AdPlacement;

void AdNetworkClient::Serialize(plat::Fields& f) {
  f("bannerUnit", bannerUnit)("interstitialUnit", interstitialUnit)("rewardUnit", rewardUnit)(
      "nativeUnit", nativeUnit)("testDevice", testDevice)("nativeAdRefreshTime", nativeAdRefreshTime)(
      "NativeAdsObject", NativeAdsObject)("loadTimeout", loadTimeout)("openTimeout", openTimeout)(
      "closeTimeout", closeTimeout);
}

double AdNetworkClient::Now() const { return time().realtimeSinceStartup; }

// Interstitial and rewarded loads always name the test device, the banner only on its first load,
// and the native advert never does.
plat::AdRequest AdNetworkClient::Request(const std::string& unit, bool markTestDevice) const {
  return {unit, markTestDevice ? testDevice : std::string()};
}

void AdNetworkClient::OnDestroy() {
  // The listener captures this object, so it is replaced before the object goes away; otherwise a
  // later event would call into a destroyed client.
  if (auto* s = sdk()) s->SetListener({});
  SceneSingleton::OnDestroy();
}

void AdNetworkClient::InitAds() {
  auto* s = sdk();
  if (!s) {
    plat::Warn("no advertising SDK: adverts answer 0");
    return;
  }
  // The listener is set before Init so that the events of the first loads have somewhere to go.
  s->SetListener([this](const plat::AdEvent& e) { OnAdEvent(e); });
  s->Init([this] {
    RequestBanner();
    RequestInterstitial();
    InitVideoReward();
    RequestNativeAd();
  });
}

void AdNetworkClient::InitVideoReward() {
  // The SDK's one rewarded-video object reports through the shared listener set in InitAds.
}

// ---------------------------------------------------------------------------------------------
// Banner

void AdNetworkClient::SetUseBanner(bool enable) {
  // The wish is remembered because the banner may not have loaded yet. ShowBanner does nothing
  // until then, and the Loaded event applies the stored value.
  useBanner = enable;
  ShowBanner(enable);
}

void AdNetworkClient::ShowBanner(bool enable) {
  auto* s = sdk();
  if (!bannerInit || !s) return;
  if (useBanner && enable) s->Show(AdPlacement::Banner);
  else
    s->Hide(AdPlacement::Banner);
}

void AdNetworkClient::RequestBanner() {
  auto* s = sdk();
  if (!s) return;
  // The first request creates the banner view and marks the test device; later ones are plain.
  s->Load(AdPlacement::Banner, Request(bannerUnit, !bannerCreated_));
  bannerCreated_ = true;
}

void AdNetworkClient::OnBannerEvent(const plat::AdEvent& e) {
  switch (e.kind) {
    case AdEventKind::Loaded:
      bannerInit = true;
      ShowBanner(useBanner);
      plat::Info("HandleAdLoaded event received.");
      break;
    case AdEventKind::FailedToLoad: plat::Info("HandleAdFailedToLoad event received. {}", e.message); break;
    case AdEventKind::Opening: plat::Info("HandleAdOpened event received."); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------------------------
// Interstitial

void AdNetworkClient::RequestInterstitial() {
  auto* s = sdk();
  if (!s) return;
  plat::Info("RequestInterstitial {}", interstitialUnit);
  // The previous interstitial is dropped before its replacement loads. This runs at start-up,
  // after a close or a time-out, and when a show call finds nothing loaded.
  s->Destroy(AdPlacement::Interstitial);
  s->Load(AdPlacement::Interstitial, Request(interstitialUnit, true));
}

// Each step gets a fresh deadline that replaces the last one. With openTimeout 5, a show at second
// 100 must open by 105; once it opens, closeTimeout counts from that moment.
void AdNetworkClient::Expect(Waiting& w, Stage stage, float timeout) {
  w.stage = stage;
  w.deadline = Now() + timeout;
}

// Empty callbacks are dropped here, so Update can call every queued entry without checking it.
void AdNetworkClient::Later(std::function<void(int)> fn, int code) {
  if (fn) later_.emplace_back(std::move(fn), code);
}

void AdNetworkClient::ShowInterstitial(std::function<void(int)> finish) {
  if (interstitial_.stage != Stage::None) {
    // One interstitial is up at a time: the newcomer hears 0 on the next frame.
    plat::Warn("an interstitial is already showing");
    Later(std::move(finish), 0);
    return;
  }
  auto* s = sdk();
  if (s && s->IsLoaded(AdPlacement::Interstitial)) {
    // The callback and the stage are stored before Show, so an event raised during that call
    // already finds them in place.
    finishInterstitial_ = std::move(finish);
    Expect(interstitial_, Stage::Showing, openTimeout);
    s->Show(AdPlacement::Interstitial);
    return;
  }
  // Nothing is loaded, so this request is answered at once instead of being held; the load started
  // here serves a later call.
  RequestInterstitial();
  if (finish) finish(0);
}

void AdNetworkClient::FinishInterstitial(int code) {
  // The state is cleared before the callback runs, so the callback sees no interstitial in
  // progress. The member is set to null explicitly because a moved-from std::function is not
  // guaranteed to be empty.
  interstitial_ = {};
  auto finish = std::move(finishInterstitial_);
  finishInterstitial_ = nullptr;
  if (finish) finish(code);
}

void AdNetworkClient::OnInterstitialEvent(const plat::AdEvent& e) {
  switch (e.kind) {
    case AdEventKind::Loaded: plat::Info("////////////////1"); break;
    case AdEventKind::FailedToLoad:
      plat::Info("////////////////2 HandleFailedToReceiveAd event received with message: {}", e.message);
      break;
    case AdEventKind::Opening:
      plat::Info("////////////////3");
      // Only the advert being waited for moves on to Open. An Opening event after its time-out
      // finds another stage and changes nothing.
      if (interstitial_.stage == Stage::Showing) Expect(interstitial_, Stage::Open, closeTimeout);
      break;
    case AdEventKind::Closed:
      plat::Info("////////////////4");
      if (interstitial_.stage == Stage::None) break;  // already answered by a time-out
      FinishInterstitial(1);
      RequestInterstitial();
      break;
    case AdEventKind::LeftApplication: plat::Info("////////////////5"); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------------------------
// Rewarded video

void AdNetworkClient::ShowRewardBasedVideo(std::function<void(int)> ready, std::function<void(int)> result) {
  // A video already on its way to the screen keeps its caller. The newcomer's ready is never
  // called; it only hears result 0 on a later Update.
  if (reward_.stage == Stage::Showing || reward_.stage == Stage::Open) {
    plat::Warn("a rewarded video is already showing");
    Later(std::move(result), 0);
    return;
  }
  // A request made while another still loads takes over that load; the one it replaces hears 0.
  Later(std::move(showAdsEnd_), 0);
  redwardSuccess = false;
  // Both callbacks must be in place before the request below, which without an SDK fails
  // immediately and answers through them.
  showAdsEnd_ = std::move(result);
  readyAdsEnd_ = std::move(ready);
  RequestRewardBasedVideo();
}

void AdNetworkClient::RequestRewardBasedVideo() {
  // The running load also keeps its deadline. If it began at second 100 with a loadTimeout of 20,
  // a request joining at 115 still times out after 120.
  if (loadvideoReq) return;  // the load in flight answers the newest callbacks
  auto* s = sdk();
  if (!s) {
    RewardLoadFailed();
    return;
  }
  plat::Info("RequestRewardBasedVideo ");
  // The flag and the stage are set before Load, so an answer given during that call is treated as
  // belonging to this request.
  loadvideoReq = true;
  Expect(reward_, Stage::Loading, loadTimeout);
  s->Load(AdPlacement::RewardVideo, Request(rewardUnit, true));
}

void AdNetworkClient::CancelShowRewardBasedVideo() {
  // Outside Loading, clearing the ready hook matters while that hook is running: OnRewardEvent
  // then sees it gone and does not show the video. A video already on screen goes on and answers
  // when it closes.
  if (reward_.stage != Stage::Loading) {
    readyAdsEnd_ = nullptr;
    return;
  }
  // The video that finishes loading later is neither reported nor shown; the caller hears 0.
  readyAdsEnd_ = nullptr;
  // The stage and loadvideoReq stay as they are, because the SDK is still loading. A new request
  // can therefore take over that load.
  Later(std::move(showAdsEnd_), 0);
  showAdsEnd_ = nullptr;
}

void AdNetworkClient::FinishReward(int code) {
  reward_ = {};
  readyAdsEnd_ = nullptr;
  redwardSuccess = false;
  // As with the interstitial, everything is reset before the callback is called, so the result
  // cannot be delivered twice and the callback may start a new request.
  auto result = std::move(showAdsEnd_);
  showAdsEnd_ = nullptr;
  if (result) result(code);
}

void AdNetworkClient::RewardLoadFailed() {
  loadvideoReq = false;
  reward_ = {};
  auto ready = std::move(readyAdsEnd_);
  auto result = std::move(showAdsEnd_);
  readyAdsEnd_ = showAdsEnd_ = nullptr;
  // Only one of the two is called. In AdManager, ready(0) starts the next provider, which reports
  // the result itself; calling result as well would answer the game twice.
  if (ready)
    ready(0);
  else if (result)
    result(0);
}

void AdNetworkClient::OnRewardEvent(const plat::AdEvent& e) {
  switch (e.kind) {
    case AdEventKind::Loaded: {
      plat::Info("HandleRewardBasedVideoLoaded event received");
      loadvideoReq = false;
      if (!readyAdsEnd_) {
        // Cancelled (or timed out) while it loaded: not shown.
        FinishReward(0);
        break;
      }
      // The stage changes before the hook runs, so a request made inside the hook is turned away
      // with 0 instead of replacing this one.
      Expect(reward_, Stage::Showing, openTimeout);
      auto ready = readyAdsEnd_;  // the hook may cancel or ask again
      ready(1);
      // The hook is copied, not moved, above because a member that is still set means nobody
      // cancelled. If it is empty, the caller gets 0 and the video is not shown; if the stage has
      // changed, the request is already settled.
      if (reward_.stage != Stage::Showing || !readyAdsEnd_) {
        if (reward_.stage == Stage::Showing) FinishReward(0);
        break;
      }
      if (auto* s = sdk()) s->Show(AdPlacement::RewardVideo);
      break;
    }
    case AdEventKind::FailedToLoad:
      plat::Info("HandleRewardBasedVideoFailedToLoad event received with message: {}", e.message);
      // A failure counts against the caller only while a load is awaited. In other stages it just
      // frees the flag so that the next request can load.
      if (reward_.stage == Stage::Loading) RewardLoadFailed();
      else loadvideoReq = false;
      break;
    case AdEventKind::Opening:
      if (reward_.stage == Stage::Showing) Expect(reward_, Stage::Open, closeTimeout);
      break;
    case AdEventKind::Rewarded:
      plat::Info("HandleRewardBasedVideoRewarded event received for {} {}", e.rewardAmount, e.rewardType);
      // Earning the reward does not answer yet. It is remembered until Closed, which turns it into
      // 1, or into 0 if the video closed without it.
      if (reward_.stage == Stage::Showing || reward_.stage == Stage::Open) redwardSuccess = true;
      break;
    case AdEventKind::Closed:
      if (reward_.stage == Stage::Showing || reward_.stage == Stage::Open) FinishReward(redwardSuccess ? 1 : 0);
      break;
    case AdEventKind::LeftApplication: plat::Info("HandleRewardBasedVideoLeftApplication event received"); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------------------------
// Native advert

void AdNetworkClient::RequestNativeAd() {
  auto* s = sdk();
  if (!s) return;
  plat::Info("Request Native Ads");
  s->Load(AdPlacement::Native, Request(nativeUnit, false));
}

void AdNetworkClient::OnNativeEvent(const plat::AdEvent& e) {
  if (e.kind == AdEventKind::Loaded) {
    // The event only stores the advert and raises a flag; the panel is filled from Update by
    // CheckNativeAdLoad.
    nativeAd = e.native;
    unifiedNativeAdLoaded = true;
    plat::Info("OnUnifiedNativeAdLoaded");
  } else if (e.kind == AdEventKind::FailedToLoad) {
    plat::Info("Native ad failed to load: {}", e.message);
  }
}

void AdNetworkClient::CheckNativeAdLoad() {
  if (unifiedNativeAdLoaded) {
    // Lowering the flag makes each loaded advert fill the panel once, not on every frame.
    unifiedNativeAdLoaded = false;
    loadCompleteNativeAd = true;
    const auto& n = nativeAd;
    plat::Info("NativeBanner Count {} {} {} {} {} {} {} {}", n.images.size(), n.advertiser, n.body, n.callToAction,
               n.headline, n.price, n.starRating, n.store);
    // An advert without images leaves the panel as it was. A missing icon is passed as null, and
    // the main image is registered by its object name as the click area.
    if (!n.images.empty()) {
      if (UI_NativeBanner* panel = NativeAdsObject.get()) {
        panel->SetInfo(n.headline, n.body, &n.images.front(), n.icon.empty() ? nullptr : &n.icon, n.starRating);
        if (auto* s = sdk())
          if (plat::GameObject* image = panel->GetMainAdImage()) s->RegisterNativeClickArea(image->name);
      }
    }
  } else if (loadCompleteNativeAd) {
    refreshNativeAdTime += time().deltaTime;
    if (refreshNativeAdTime > nativeAdRefreshTime) refreshNativeAdTime = 0;
  }
}

// ---------------------------------------------------------------------------------------------

void AdNetworkClient::OnAdEvent(const plat::AdEvent& e) {
  switch (e.placement) {
    case AdPlacement::Banner: OnBannerEvent(e); break;
    case AdPlacement::Interstitial: OnInterstitialEvent(e); break;
    case AdPlacement::RewardVideo: OnRewardEvent(e); break;
    case AdPlacement::Native: OnNativeEvent(e); break;
  }
}

void AdNetworkClient::CheckTimeouts() {
  const double now = Now();
  if (interstitial_.stage != Stage::None && now > interstitial_.deadline) {
    plat::Warn("the interstitial did not {} in time; going on without it",
               interstitial_.stage == Stage::Showing ? "open" : "close");
    if (auto* s = sdk()) s->Destroy(AdPlacement::Interstitial);
    FinishInterstitial(0);
    RequestInterstitial();
  }
  if (reward_.stage != Stage::None && now > reward_.deadline) {
    // The stage is read before anything resets it, because it selects the answer: a late load goes
    // through RewardLoadFailed, so another provider can be tried, while a video that failed to
    // open or close ends with 0.
    const Stage stage = reward_.stage;
    plat::Warn("the rewarded video did not {} in time; answering 0",
               stage == Stage::Loading ? "load" : stage == Stage::Showing ? "open" : "close");
    if (auto* s = sdk()) s->Destroy(AdPlacement::RewardVideo);
    if (stage == Stage::Loading)
      RewardLoadFailed();
    else
      FinishReward(0);
  }
}

void AdNetworkClient::Update() {
  // The queue is moved out before it is walked. A callback may queue another answer, which would
  // otherwise change the vector during the loop; that answer waits for the next Update.
  auto later = std::move(later_);
  later_.clear();
  for (auto& [fn, code] : later) fn(code);
  CheckTimeouts();
  CheckNativeAdLoad();
}

}  // namespace services
