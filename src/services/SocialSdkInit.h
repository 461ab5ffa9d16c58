// The social SDK's start-up and app-event log, and the engine's analytics custom events.
#pragma once
#include <string>

#include "core/singleton.h"
#include "platform/services/services.h"

namespace services {

class SocialSdkInit : public core::SceneSingleton<SocialSdkInit> {
  BRAWLER_COMPONENT(SocialSdkInit)
 public:
  void InitSocialSdk();
  void LogAppEvent(const std::string& name, const plat::EventParams& params = {});
};

class AnalyticsReporter : public core::SceneSingleton<AnalyticsReporter> {
  BRAWLER_COMPONENT(AnalyticsReporter)
 public:
  // The engine's analytics custom event.
  void CustomEvent(const std::string& name, const plat::EventParams& params = {});
};

}  // namespace services
