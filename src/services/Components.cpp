#include "services/Components.h"

#include "services/AdManager.h"
#include "services/SocialSdkInit.h"
#include "platform/scene/registry.h"

namespace services {

void RegisterComponents() {
  plat::RegisterComponent<AdManager>();
  plat::RegisterComponent<AdNetworkClient>();
  plat::RegisterComponent<SocialSdkInit>();
  plat::RegisterComponent<AnalyticsReporter>();
}

}  // namespace services
