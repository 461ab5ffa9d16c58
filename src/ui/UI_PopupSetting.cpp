/*
 * Wires the settings popup's buttons and keeps its server field in step with the stored user data.
 * Open writes the stored address into the field, and the end of an edit sends the text back to be
 * stored.
 */
#include "ui/UI_PopupSetting.h"

#include "data/UserDataManager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template.h"
#include "platform/ui/ui_widgets.h"
#include "ui/UIManager.h"

namespace ui {

void UI_PopupSetting::Serialize(plat::Fields& f) {
  f("buttonClose", buttonClose)("buttonRate", buttonRate)("serverField", serverField);
}

void UI_PopupSetting::Awake() {
  if (auto* b = buttonClose ? buttonClose->GetComponent<plat::Button>() : nullptr)
    b->onClick.AddListener([this] { OnCancel(); });
  if (auto* b = buttonRate ? buttonRate->GetComponent<plat::Button>() : nullptr)
    b->onClick.AddListener([] { UIManager::instance()->OpenRatePopup(); });
  if (plat::InputField* field = serverField.get())
    field->onEndEdit.AddListener([this](const std::string& text) {
      auto* user = data::UserDataManager::instance();
      auto* uim = UIManager::instance();
      // Leaving the field unchanged neither stores anything nor reports a change.
      if (text == user->GetOnlineServer()) return;
      // A refused text is replaced by the stored address, so the field does not go on showing a
      // server that is not in use.
      if (!user->SetOnlineServer(text)) {
        uim->ShowNotice("THE SERVER IS WRITTEN HOST:PORT");
        if (plat::InputField* f = serverField.get()) f->SetText(user->GetOnlineServer());
        return;
      }
      if (uim->onlineServerChanged) uim->onlineServerChanged();
    });
}

void UI_PopupSetting::Open() {
  if (plat::InputField* field = serverField.get()) field->SetText(data::UserDataManager::instance()->GetOnlineServer());
}

}  // namespace ui
