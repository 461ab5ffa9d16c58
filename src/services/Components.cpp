/*
 * Makes the component types of the services namespace known to the scene registry, one template
 * call per type. Nothing is registered until RegisterComponents runs, so a new service component
 * needs both its include and a line here.
 */
#include "services/Components.h"

#include "platform/scene/registry.h"
#include "services/AdManager.h"
#include "services/AdNetworkClient.h"
#include "services/AnalyticsReporter.h"
#include "services/HouseAdvertOverlay.h"
#include "services/MediationAdClient.h"
#include "services/PushMessaging.h"
#include "services/SocialSdkInit.h"
#include "services/UI_NativeBanner.h"

namespace services {

void RegisterComponents() {
  plat::RegisterComponent<AdManager>();
  plat::RegisterComponent<AdNetworkClient>();
  plat::RegisterComponent<MediationAdClient>();
  plat::RegisterComponent<HouseAdvertOverlay>();
  plat::RegisterComponent<UI_NativeBanner>();
  plat::RegisterComponent<SocialSdkInit>();
  plat::RegisterComponent<AnalyticsReporter>();
  plat::RegisterComponent<PushMessaging>();
}

}  // namespace services
