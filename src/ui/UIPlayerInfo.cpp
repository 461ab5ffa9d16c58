#include "ui/UIPlayerInfo.h"

#include "match/PlayerInfo.h"
#include "platform/registry.h"

namespace ui {

REGISTER_COMPONENT(UIPlayerInfo)

void UIPlayerInfo::SetInfo(const match::PlayerInfo& info) {
  grade = info.grade;
  userName = info.userName;
}

}  // namespace ui
