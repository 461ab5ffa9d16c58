/*
 * Hands the popup's own object to the screen manager for closing.
 */
#include "ui/UI_Popup.h"

#include "ui/UIManager.h"

namespace ui {

void UI_Popup::OnClose() { UIManager::instance()->ClosePopup(gameObject()); }

}  // namespace ui
