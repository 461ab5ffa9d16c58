/*
 * Wires the settings popup's two buttons on waking. Closing goes through OnCancel, while the rate
 * button asks the screen manager for the rating popup without passing through CheckRate's stage
 * and review rule.
 */
#include "ui/UI_PopupSetting.h"

#include "platform/scene/game_object.h"
#include "platform/scene/template.h"
#include "platform/ui/ui_widgets.h"
#include "ui/UIManager.h"

namespace ui {

void UI_PopupSetting::Serialize(plat::Fields& f) { f("buttonClose", buttonClose)("buttonRate", buttonRate); }

void UI_PopupSetting::Awake() {
  if (auto* b = buttonClose ? buttonClose->GetComponent<plat::Button>() : nullptr)
    b->onClick.AddListener([this] { OnCancel(); });
  if (auto* b = buttonRate ? buttonRate->GetComponent<plat::Button>() : nullptr)
    b->onClick.AddListener([] { UIManager::instance()->OpenRatePopup(); });
}

}  // namespace ui
