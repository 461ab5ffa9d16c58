// The in-match display's label and bar that a fighter or tower borrowed, as the display's own
// types: the fighters and the stages know them only as NameLabel and HealthBar. `owner` is a
// pointer or a scene reference.
#pragma once
#include "ui/UIPlayerInfo.h"
#include "ui/UI_HPInfo.h"

namespace testing_support {

template <class Owner>
ui::UIPlayerInfo* LabelOf(const Owner& owner) {
  return dynamic_cast<ui::UIPlayerInfo*>(owner->playerInfoUI.get());
}

template <class Owner>
ui::UI_HPInfo* BarOf(const Owner& owner) {
  return dynamic_cast<ui::UI_HPInfo*>(owner->hpUI.get());
}

}  // namespace testing_support
