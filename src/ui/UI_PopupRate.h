// The rating popup and the rule that offers it: after a stage game, back in the lobby, while the
// player has not gone to the store page, at stage 2 and then at stages 6, 11, 16, 21 …, once per
// stage per run. "RATE NOW" opens the store's page of the game (an address from the settings)
// and records the review, so the game asks no more; "NOT NOW" asks again at the next such stage.
#pragma once
#include <string>

#include "ui/UI_Popup.h"

namespace ui {

class UI_PopupRate : public UI_Popup {
  BRAWLER_COMPONENT(UI_PopupRate)
 public:
  static constexpr const char* kStorePageKey = "StorePageUrl";
  plat::Ref<plat::GameObject> buttonReview, buttonNotNow;
  std::string storePage;  // the store address used when the settings hold none

  void Serialize(plat::Fields& f) override;
  void Awake() override;

  // Stage numbers that offer a rating: 2, then every fifth from 6.
  static bool IsRateStage(int stageNo) { return stageNo == 2 || (stageNo > 5 && (stageNo - 1) % 5 == 0); }
  // The rule: opens the popup through the screen manager when it applies.
  static void CheckRate();

  void OnGoReview();
  void OnNotNow() { OnClose(); }
  // The store address: the settings' StorePageUrl, else `storePage`; only a https address.
  std::string StoreAddress() const;

 private:
  int askedStage_ = 0;  // the stage the popup was last offered at in this run
};

}  // namespace ui
