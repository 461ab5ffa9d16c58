#include "ui/UI_SettingSwitch.h"

#include "data/UserDataManager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template.h"
#include "presentation/SoundManager.h"

namespace ui {

void UI_SettingSwitch::Serialize(plat::Fields& f) { f("kind", kind)("lookOn", lookOn)("lookOff", lookOff); }

void UI_SettingSwitch::Awake() {
  for (plat::GameObject* o : {lookOn.get(), lookOff.get()})
    if (auto* b = o ? o->GetComponent<plat::Button>() : nullptr) b->onClick.AddListener([this] { OnSwitch(); });
}

// Sound and vibration are on at 0 (a new profile has both); reminders are sent only while
// their state is not 0, as the flow reads it when the game goes to the background.
bool UI_SettingSwitch::IsOn() const {
  auto* user = data::UserDataManager::instance();
  switch (static_cast<Kind>(kind)) {
    case Kind::sound: return user->GetSoundState() == 0;
    case Kind::notification: return user->GetNotificationState() != 0;
    case Kind::vibration: return user->GetVibState() == 0;
  }
  return false;
}

void UI_SettingSwitch::OnSwitch() {
  const bool on = !IsOn();
  auto* user = data::UserDataManager::instance();
  switch (static_cast<Kind>(kind)) {
    case Kind::sound: presentation::SoundManager::instance()->SetSoundOn(on); break;
    case Kind::notification: user->SetNotificationState(on ? 1 : 0); break;
    case Kind::vibration: user->SetVibState(on ? 0 : 1); break;
  }
  Refresh();
}

void UI_SettingSwitch::Refresh() {
  const bool on = IsOn();
  if (plat::GameObject* o = lookOn.get()) o->SetActive(on);
  if (plat::GameObject* o = lookOff.get()) o->SetActive(!on);
}

}  // namespace ui
