// The base of every popup: what the screen manager calls on a popup it opens or closes, and the
// popup's own close button. A popup is an object under the interface that the screen manager
// keeps on its popup stack (UIManager::OpenPopup / ClosePopup); only the top one is shown.
//
// To make a new popup: derive from UI_Popup, override Open() (what to prepare each time it is
// shown; popups whose opening takes arguments add their own Open(...)), wire its close button to
// OnClose(), place it under the interface with a full-screen backdrop image (which keeps pointers
// off the screens below) and give the screen manager a reference to it.
#pragma once
#include "platform/scene/component.h"

namespace ui {

class UI_Popup : public plat::Component {
  BRAWLER_COMPONENT(UI_Popup)
 public:
  // One-time set-up, from the screen manager's InitUI.
  virtual void Init() {}
  virtual void ShowToolTip() {}
  // The popup's own close button: asks the screen manager to close this popup.
  virtual void OnClose();
  // Called by the screen manager on a popup it is closing (by its button or the back key).
  virtual void ClosePopup() {}
  // Prepares the popup each time the screen manager opens it.
  virtual void Open() {}
};

}  // namespace ui
