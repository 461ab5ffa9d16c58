// The settings popup: the sound, reminder and vibration switches (each shows its stored state
// when the popup opens) and a way to rate the game.
#pragma once
#include "ui/UI_Popup.h"

namespace ui {

class UI_PopupSetting : public UI_Popup {
  BRAWLER_COMPONENT(UI_PopupSetting)
 public:
  plat::Ref<plat::GameObject> buttonClose, buttonRate;

  void Serialize(plat::Fields& f) override;
  void Awake() override;
  void OnCancel() { OnClose(); }
};

}  // namespace ui
