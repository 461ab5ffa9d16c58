#include "ui/UIPlayerInfo.h"

#include <string>

#include "match/PlayerInfo.h"

namespace ui {

void UIPlayerInfo::SetInfo(const match::PlayerInfo& info) {
  grade = info.grade;
  userName = info.userName;
  if (plat::Text* t = userNameText.get()) t->text = info.userName;
  if (plat::Text* g = gradeText.get()) g->text = std::to_string(info.grade);
}

}  // namespace ui
