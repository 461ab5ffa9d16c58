#include "services/AdManager.h"


namespace services {

void AdManager::InitAds() {
  if (auto* a = services().adverts) a->Init();
}

void AdManager::ShowInterstitial(std::function<void(int)> showResult) {
  auto* a = services().adverts;
  if (!a) {
    if (showResult) showResult(0);
    return;
  }
  a->ShowInterstitial(std::move(showResult));
}

void AdManager::ShowRewardVideo(std::function<void(int)> showResult, std::function<void(int)> readyOK) {
  auto* a = services().adverts;
  if (!a) {
    if (showResult) showResult(0);
    return;
  }
  a->ShowRewardVideo(std::move(showResult), std::move(readyOK));
}

void AdNetworkClient::SetUseBanner(bool enable) {
  useBanner = enable;
  if (auto* a = services().adverts) a->SetBanner(enable);
}

}  // namespace services
