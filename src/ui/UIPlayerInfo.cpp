#include "ui/UIPlayerInfo.h"

#include <string>

#include "fighters/PlayerInfo.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_rect.h"
#include "ui/UIGradeList.h"
#include "ui/UI_TextShadow.h"

namespace ui {

void UIPlayerInfo::SetInfo(const fighters::PlayerInfo& info) {
  grade = info.grade;
  userName = info.userName;
  if (plat::Text* t = userNameText.get()) t->text = info.userName;
  if (plat::Text* g = gradeText.get()) g->text = std::to_string(info.grade);
  if (gradeImage) UIGradeList::instance()->PutIcon(gradeImage.get(), info.grade);
  PlaceGrade();
}

void UIPlayerInfo::MakeRoomForIcon() {
  if (plat::GameObject* anchor = gradeImage.get()) anchor->ReserveChildren(1);
}

void UIPlayerInfo::PlaceGrade() {
  if (!gradeBesideName || !gradeImage) return;
  auto* icon = gradeImage->GetComponent<plat::RectTransform>();
  const plat::Text* name = userNameText.get();
  if (!icon || !name) return;
  constexpr float kGap = 4;
  icon->anchorMin = icon->anchorMax = {0.5f, 0.5f};
  icon->anchoredPosition = {-(NameWidth(userName, name->fontSize) / 2 + kGap + icon->sizeDelta.x / 2), 0};
}

plat::Text* UIPlayerInfo::NameFace() {
  plat::Text* t = userNameText.get();
  if (!t) return nullptr;
  auto* shadow = t->gameObject()->GetComponent<UI_TextShadow>();
  if (!shadow) return t;
  shadow->MakeCopies();
  return shadow->face() ? shadow->face() : t;
}

void UIPlayerInfo::SetMine(bool mine) {
  plat::Text* t = userNameText.get();
  if (!t) return;
  plat::Text* face = NameFace();
  if (!lookTaken_) {
    lookTaken_ = true;
    baseColor_ = face->color;
    baseSize_ = t->fontSize;
  }
  face->color = mine ? glm::vec4(1, 0.85f, 0.1f, 1) : baseColor_;
  t->fontSize = mine ? baseSize_ + baseSize_ / 4 : baseSize_;
  PlaceGrade();
}

}  // namespace ui
