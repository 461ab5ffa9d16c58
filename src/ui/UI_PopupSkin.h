// The skin popup: every character of the table standing in a snapping list, the worn one in the
// middle when it opens. The middle character decides the buttons: SELECT (owned), SELECTED (worn),
// the lock, and GET (a rewarded advert unlocks it once the player's grade reaches its unlock
// grade). Selecting dresses the player's fighter in it, in the lobby and in the next match.
#pragma once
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
  void ShowButtons(bool selectEnable, bool selected, bool lock, bool buy, bool get);
  void ShowUnlocked();
  plat::Routine ShowEffectLater();
  core::ListenerToken messageToken_;
};

}  // namespace ui
