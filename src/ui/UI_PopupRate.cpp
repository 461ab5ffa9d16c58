/*
 * Offers the rating popup and sends the player to the store page. CheckRate is static: it finds
 * the popup through the screen manager, and a profile that already holds a review state makes it
 * return. A tap on the review button resolves the address, opens it and stores that state.
 */
#include "ui/UI_PopupRate.h"

#include "data/UserDataManager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/template.h"
#include "platform/services/services.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui_widgets.h"
#include "ui/UIManager.h"

namespace ui {

void UI_PopupRate::Serialize(plat::Fields& f) {
  f("buttonReview", buttonReview)("buttonNotNow", buttonNotNow)("storePage", storePage);
}

void UI_PopupRate::Awake() {
  if (auto* b = buttonReview ? buttonReview->GetComponent<plat::Button>() : nullptr)
    b->onClick.AddListener([this] { OnGoReview(); });
  if (auto* b = buttonNotNow ? buttonNotNow->GetComponent<plat::Button>() : nullptr)
    b->onClick.AddListener([this] { OnNotNow(); });
}

void UI_PopupRate::CheckRate() {
  auto* uim = UIManager::instance();
  auto* popup = uim->Popup_Rate ? uim->Popup_Rate->GetComponent<UI_PopupRate>() : nullptr;
  auto* user = data::UserDataManager::instance();
  const int stage = user->GetStageNo();
  if (!popup || user->GetReviewState() != 0 || !IsRateStage(stage) || stage == popup->askedStage_) return;
  // Set before opening, so a second check at the same stage returns: at stage 11, (11 - 1) % 5 is
  // 0 and the popup opens, then askedStage_ is 11.
  popup->askedStage_ = stage;
  uim->OpenRatePopup();
}

std::string UI_PopupRate::StoreAddress() const {
  const plat::SettingsStore* settings = services().settings;
  std::string address = settings ? settings->GetString(kStorePageKey, storePage) : storePage;
  if (address.rfind("https://", 0) != 0) {
    plat::Warn("rating: the store address \"{}\" is not a https address; not opened", address);
    return {};
  }
  return address;
}

void UI_PopupRate::OnGoReview() {
  const std::string address = StoreAddress();
  // The review is recorded only when a page was opened; with no page service or a refused address
  // the state stays 0 and a later stage asks again.
  if (plat::ExternalPage* page = services().externalPage; page && !address.empty()) {
    page->Open(address);
    data::UserDataManager::instance()->SetReviewState(1);
  }
  OnClose();
}

}  // namespace ui
