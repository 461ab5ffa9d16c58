// The social SDK's start-up and its app-event log: the channel through which every gameplay and
// advert event of the game is logged. Events logged before the SDK has started are dropped.
#pragma once
#include <optional>
#include <string>

#include "core/singleton.h"
#include "platform/services/services.h"

namespace services {

class SocialSdkInit : public core::SceneSingleton<SocialSdkInit> {
  BRAWLER_COMPONENT(SocialSdkInit)
 public:
  void InitSocialSdk();
  void InitCallback();
  void OnHideGame(bool isGameShown) {}
  void LogEvent(const std::string& logEvent, std::optional<double> valueToSum, const plat::EventParams& parameters);
  void LogEvent(const std::string& logEvent, const plat::EventParams& parameters = {}) {
    LogEvent(logEvent, std::nullopt, parameters);
  }
};

}  // namespace services
