// The settings popup: the sound, reminder and vibration switches (each shows its stored state
// when the popup opens), the match server the lobby's ONLINE tile joins, and a way to rate the
// game.
#pragma once
#include "platform/ui/ui_widgets.h"
#include "ui/UI_Popup.h"

namespace ui {

class UI_PopupSetting : public UI_Popup {
  BRAWLER_COMPONENT(UI_PopupSetting)
 public:
  plat::Ref<plat::GameObject> buttonClose, buttonRate;
  plat::Ref<plat::InputField> serverField;  // "HOST:PORT", or empty for none

  void Serialize(plat::Fields& f) override;
  void Awake() override;
  void Open() override;
  void OnCancel() { OnClose(); }
};

}  // namespace ui
