/*
 * Copies a fighter's grade and name into the label's fields and whichever widgets are linked, and
 * switches the name between its highlighted and template looks.
 */
#include "ui/UIPlayerInfo.h"

#include <string>

#include "match/PlayerInfo.h"
#include "ui/UIGradeList.h"

namespace ui {

void UIPlayerInfo::SetInfo(const match::PlayerInfo& info) {
  grade = info.grade;
  userName = info.userName;
  if (plat::Text* t = userNameText.get()) t->text = info.userName;
  if (plat::Text* g = gradeText.get()) g->text = std::to_string(info.grade);
  if (gradeImage) UIGradeList::instance()->PutIcon(gradeImage.get(), info.grade);
}

void UIPlayerInfo::SetMine(bool mine) {
  plat::Text* t = userNameText.get();
  if (!t) return;
  // Captured once, before the first change; a later capture could take the gold look for the
  // template's.
  if (!lookTaken_) {
    lookTaken_ = true;
    baseColor_ = t->color;
    baseSize_ = t->fontSize;
  }
  t->color = mine ? glm::vec4(1, 0.85f, 0.1f, 1) : baseColor_;
  t->fontSize = mine ? baseSize_ + baseSize_ / 4 : baseSize_;
}

}  // namespace ui
