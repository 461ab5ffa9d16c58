/*
 * Ties the house adverts to the overlay found in the scene, and makes the run's one advert request
 * through the game's advert manager when the lobby is up.
 */
#include "app/HouseAdverts.h"

#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "platform/services/local_services.h"
#include "services/AdManager.h"
#include "services/HouseAdvertOverlay.h"
#include "ui/UIManager.h"

namespace app {

void BindHouseAdverts(plat::LocalAdverts& adverts, plat::Scene& scene) {
  auto* overlay = scene.FindObjectOfType<services::HouseAdvertOverlay>(true);
  if (!overlay) {
    plat::Warn("the scene has no advert overlay: house adverts answer from their settings");
    return;
  }
  adverts.SetPresenter(overlay);
}

void AdvertPreview::AfterFrame() {
  if (asked_ || kind_.empty()) return;
  auto* uim = ui::UIManager::instance();
  auto* ads = services::AdManager::instance();
  if (!uim || !uim->lobbyShown || !ads) return;
  auto* sdk = ads->services().adverts;
  // An interstitial waits for the services to report one loaded, looking again after each frame; a
  // reward video is asked for without that check.
  if (kind_ == "interstitial" && !(sdk && sdk->IsLoaded(plat::AdPlacement::Interstitial))) return;
  asked_ = true;
  auto report = [kind = kind_](int code) { plat::Info("the {} advert answered {}", kind, code); };
  if (kind_ == "interstitial")
    ads->ShowInterstitial(report);
  else
    ads->ShowRewardVideo(report);
}

}  // namespace app
