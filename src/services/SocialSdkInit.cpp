/*
 * Starts the social SDK or, if it is already running, just reports the app as activated. After a
 * fresh start, InitCallback does that reporting.
 */
#include "services/SocialSdkInit.h"

#include "platform/scene/log.h"

namespace services {

void SocialSdkInit::InitSocialSdk() {
  auto* e = services().appEvents;
  if (!e) return;
  if (e->IsInitialized()) {
    e->ActivateApp();
    return;
  }
  e->Init([this] { InitCallback(); }, [this](bool shown) { OnHideGame(shown); });
}

void SocialSdkInit::InitCallback() {
  auto* e = services().appEvents;
  // The callback receives no result, so success is read back from the SDK.
  if (e && e->IsInitialized())
    e->ActivateApp();
  else
    plat::Info("Failed to Initialize the social SDK");
}

void SocialSdkInit::LogEvent(const std::string& logEvent, std::optional<double> valueToSum,
                             const plat::EventParams& parameters) {
  auto* e = services().appEvents;
  if (!e || !e->IsInitialized()) return;  // not sent, not queued
  e->LogAppEvent(logEvent, parameters, valueToSum);
}

}  // namespace services
