// The skin popup: every character of the table standing in a snapping list, the worn one in the
// middle when it opens. The middle character decides the buttons: SELECT (owned), SELECTED (worn),
// the lock, BUY with its price in the lock's place for a priced one (greyed while the gold falls
// short), and GET (a rewarded advert unlocks it once the player's grade reaches its unlock grade).
// Selecting dresses the player's fighter in it, in the lobby and in the next match.
#pragma once
#include <glm/glm.hpp>

#include "core/UIMessage.h"
#include "platform/scene/template.h"
#include "ui/UI_Popup.h"

namespace ui {

class UICharacterSkinScrollView;

class UI_PopupSkin : public UI_Popup {
  BRAWLER_COMPONENT(UI_PopupSkin)
 public:
  static constexpr float kEffectDelay = 0.5f;

  plat::Ref<UICharacterSkinScrollView> itemList;
  plat::Ref<plat::GameObject> ButtonSelectEnable, ButtonSelected, ButtonSelectLock, ButtonBuy, ButtonGet;
  plat::Ref<plat::GameObject> getEffect;  // shown after an unlock
  plat::Ref<plat::GameObject> buttonClose, buttonLeft, buttonRight;
  int currentSelectCharacterNo = 0;  // the character in the middle

  void Serialize(plat::Fields& f) override;
  void Awake() override;
  void OnDestroy() override;

  void Init() override;
  void Open() override;
  void ProcessMessage(const core::UIMessage& message);
  void OnSelect();
  void OnGet();
  void OnBuy();

 private:
  static constexpr glm::vec4 kGreyed{0.45f, 0.45f, 0.45f, 1};
  void ShowButtons(bool selectEnable, bool selected, bool lock, bool buy, bool get);
  // BUY with the price; greyed and deaf to taps while the gold falls short of it.
  void ShowPrice(int price);
  glm::vec4 buyColor_{1};  // the BUY button's own colour, taken at creation
  void ShowUnlocked();
  plat::Routine ShowEffectLater();
  core::ListenerToken messageToken_;
};

}  // namespace ui
