#include "services/SocialSdkInit.h"


namespace services {

void SocialSdkInit::InitSocialSdk() {
  if (auto* e = services().appEvents) e->Init();
}

void SocialSdkInit::LogAppEvent(const std::string& name, const plat::EventParams& params) {
  if (auto* e = services().appEvents) e->LogAppEvent(name, params);
}

void AnalyticsReporter::CustomEvent(const std::string& name, const plat::EventParams& params) {
  if (auto* a = services().analytics) a->CustomEvent(name, params);
}

}  // namespace services
