#include "ui/Components.h"

#include "ui/UIGlobal.h"
#include "ui/UIMain.h"
#include "ui/UIManager.h"
#include "ui/UIPlay.h"
#include "ui/UIPlayerInfo.h"
#include "ui/UI_HPInfo.h"
#include "ui/UI_Shape.h"
#include "ui/UI_StickView.h"
#include "ui/UI_TextShadow.h"
#include "platform/scene/registry.h"

namespace ui {

void RegisterComponents() {
  plat::RegisterComponent<UIGlobal>();
  plat::RegisterComponent<UIMain>();
  plat::RegisterComponent<UIManager>();
  plat::RegisterComponent<UIPlay>();
  plat::RegisterComponent<UIPlayerInfo>();
  plat::RegisterComponent<UI_HPInfo>();
  plat::RegisterComponent<UI_Shape>();
  plat::RegisterComponent<UI_StickView>();
  plat::RegisterComponent<UI_TextShadow>();
}

}  // namespace ui
