#include "services/AdManager.h"


namespace services {

void AdManager::InitAds() {
  if (auto* a = core::GameServices().adverts) a->Init();
}

void AdManager::ShowInterstitial(std::function<void(int)> showResult) {
  auto* a = core::GameServices().adverts;
  if (!a) {
    if (showResult) showResult(0);
    return;
  }
  a->ShowInterstitial(std::move(showResult));
}

void AdManager::ShowRewardVideo(std::function<void(int)> showResult, std::function<void(int)> readyOK) {
  auto* a = core::GameServices().adverts;
  if (!a) {
    if (showResult) showResult(0);
    return;
  }
  a->ShowRewardVideo(std::move(showResult), std::move(readyOK));
}

void AdManager::Update() {
  // Advert and dialog answers are delivered here, on the main thread, in the frame loop.
  core::GameServices().Pump(time().realtimeSinceStartup);
}

void AdNetworkClient::SetUseBanner(bool enable) {
  useBanner = enable;
  if (auto* a = core::GameServices().adverts) a->SetBanner(enable);
}

}  // namespace services
