// An on/off switch of the settings popup: sound, reminders (notifications) or vibration. It shows
// the stored state each time it comes on screen and flips it when tapped.
#pragma once
#include "platform/scene/component.h"
#include "platform/ui/ui_widgets.h"

namespace ui {

class UI_SettingSwitch : public plat::Component {
  BRAWLER_COMPONENT(UI_SettingSwitch)
 public:
  enum class Kind { sound = 0, notification = 1, vibration = 2 };
  int kind = 0;                                  // a Kind
  plat::Ref<plat::GameObject> lookOn, lookOff;  // the two looks (each carries the button)

  void Serialize(plat::Fields& f) override;
  void Awake() override;
  void OnEnable() override { Refresh(); }

  // Whether the setting is on in the profile.
  bool IsOn() const;
  // The tap: stores the opposite state and shows it.
  void OnSwitch();
  void Refresh();
};

}  // namespace ui
