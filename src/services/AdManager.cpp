/*
 * Walks a list of advert providers until one has something to show, and hands its answer back to
 * the game. InitAds fills the lists and starts the network client; until then, a show call finds
 * empty lists and answers 0. Each miss moves one index further. The network providers wrap the
 * client's callbacks, adding a stored tally of misses and a short delay before a successful
 * result.
 */
#include "services/AdManager.h"

#include <algorithm>

#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/services/services.h"
#include "platform/store/settings_store.h"
#include "services/AdNetworkClient.h"

namespace services {

void AdManager::Serialize(plat::Fields& f) { f("useMediation", useMediation); }

void AdManager::Awake() {
  SceneSingleton::Awake();
  if (!gameObject()->parent()) gameObject()->dontDestroyOnLoad = true;
}

void AdManager::InitAds() {
  AdNetworkClient::instance()->InitAds();
  if (useMediation) return;
  // Clearing first keeps a repeated call from registering the same provider twice.
  showRewardAdsTypePriority.clear();
  showInterstitialAdsTypePriority.clear();
  showRewardAdsTypePriority.push_back(
      [this](auto ready, auto result) { ShowRewardVideoNetwork(std::move(ready), std::move(result)); });
  showInterstitialAdsTypePriority.push_back([this](auto result) { ShowInterstitialNetwork(std::move(result)); });
}

// Both parameters are taken by value because the coroutine outlives the call that starts it;
// references would dangle during the wait.
plat::Routine AdManager::ShowWait(float seconds, std::function<void()> callback) {
  co_await plat::WaitForSecondsRealtime{seconds};
  if (callback) callback();
}

void AdManager::ShowInterstitial(std::function<void(int)> showResult) {
  // With no provider (mediation has none registered) the caller still hears 0 and goes on.
  RunShowInterstitial(0, std::move(showResult));
}

void AdManager::RunShowInterstitial(size_t index, std::function<void(int)> showResult) {
  if (index >= showInterstitialAdsTypePriority.size()) {
    if (showResult) showResult(0);
    return;
  }
  // Copied: a provider may change the list while it answers.
  auto provider = showInterstitialAdsTypePriority[index];
  // Code 0 means try the next provider; any other code ends the walk. With two providers answering
  // 0 and then 1, the caller hears only 1; if both answer 0, index 2 reaches the end and the
  // caller hears 0.
  provider([this, index, showResult](int code) {
    if (code == 0)
      RunShowInterstitial(index + 1, showResult);
    else if (showResult)
      showResult(code);
  });
}

void AdManager::ShowRewardVideo(std::function<void(int)> showResult, std::function<void()> readyOK) {
  RunShowAds(0, std::move(showResult), std::move(readyOK));
}

void AdManager::RunShowAds(size_t index, std::function<void(int)> showResult, std::function<void()> readyOK) {
  if (index >= showRewardAdsTypePriority.size()) {
    if (showResult) showResult(0);
    return;
  }
  auto provider = showRewardAdsTypePriority[index];
  // Only the ready answer can move on to the next provider. Once a video is ready, its result goes
  // straight to the caller, so a skipped video answers 0 without another one being tried.
  provider(
      [this, index, showResult, readyOK](int code) {
        if (code != 0) {
          if (readyOK) readyOK();
        } else {
          RunShowAds(index + 1, showResult, readyOK);
        }
      },
      [showResult](int code) {
        if (showResult) showResult(code);
      });
}

void AdManager::CancelShowRewardBasedVideo() {
  if (useMediation) return;
  AdNetworkClient::instance()->CancelShowRewardBasedVideo();
}

void AdManager::CountRequest(bool success) {
  // A count of 2 becomes 1 on success and 3 on failure; 0 stays 0 on success. Without a settings
  // store the count lives in memory only.
  vendraAdsRequestCount = success ? std::max(0, vendraAdsRequestCount - 1) : vendraAdsRequestCount + 1;
  if (auto* store = services().settings) {
    store->SetInt(kRequestCountKey, vendraAdsRequestCount);
    store->Flush();
  }
}

void AdManager::ShowInterstitialNetwork(std::function<void(int)> showResult) {
  AdNetworkClient::instance()->ShowInterstitial([this, showResult](int code) {
    if (code == 1) {
      CountRequest(true);
      StartRoutine(ShowWait(kResultDelay, [showResult] {
        if (showResult) showResult(1);
      }));
    } else {
      CountRequest(false);
      if (showResult) showResult(0);
    }
  });
}

void AdManager::ShowRewardVideoNetwork(std::function<void(int)> ready, std::function<void(int)> result) {
  AdNetworkClient::instance()->ShowRewardBasedVideo(
      [this, ready](int code) {
        // The tally follows loading, not watching: a video that loads and is then skipped still
        // counts as a success. A request cancelled or replaced while loading never hears ready, so
        // it leaves the count alone.
        CountRequest(code != 0);
        if (ready) ready(code != 0 ? 1 : 0);
      },
      [this, result](int code) {
        if (code == 1) {
          StartRoutine(ShowWait(kResultDelay, [result] {
            if (result) result(1);
          }));
        } else if (result) {
          result(0);
        }
      });
}

}  // namespace services
