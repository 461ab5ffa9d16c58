/*
 * Fills a fighter's name label from a PlayerInfo and keeps its colour, size, grade icon and charge
 * bar in step. SetInfo stores the values and writes the texts before it colours the label and
 * places the icon, because both steps read what was just set. SetMine and the party colour share
 * one saved copy of the label's first look, taken before either changes it.
 */
#include "ui/UIPlayerInfo.h"

#include <string>

#include "core/Party.h"
#include "fighters/PlayerInfo.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_rect.h"
#include "ui/UIGradeList.h"

namespace ui {

void UIPlayerInfo::SetInfo(const fighters::PlayerInfo& info) {
  grade = info.grade;
  userName = info.userName;
  partyPlayer = info.partyPlayer;
  // A party human's label carries their number before the name ("P2 Guest").
  if (plat::Text* t = userNameText.get())
    t->text = partyPlayer > 0 ? core::PartyTag(partyPlayer) + " " + info.userName : info.userName;
  Colour();
  if (plat::Text* g = gradeText.get()) g->text = std::to_string(info.grade);
  if (gradeImage) UIGradeList::instance()->PutIcon(gradeImage.get(), info.grade);
  PlaceGrade();
}

void UIPlayerInfo::MakeRoomForIcon() {
  if (plat::GameObject* anchor = gradeImage.get()) anchor->ReserveChildren(1);
}

// The offset depends on the name's text and font size, so this runs again after either changes.
// With a NameWidth of 80 and an icon 20 wide, x is -(40 + 4 + 10) = -54.
void UIPlayerInfo::PlaceGrade() {
  if (!gradeBesideName || !gradeImage) return;
  auto* icon = gradeImage->GetComponent<plat::RectTransform>();
  const plat::Text* name = userNameText.get();
  if (!icon || !name) return;
  constexpr float kGap = 4;
  icon->anchorMin = icon->anchorMax = {0.5f, 0.5f};
  icon->anchoredPosition = {-(NameWidth(name->text, name->fontSize) / 2 + kGap + icon->sizeDelta.x / 2), 0};
}

plat::Text* UIPlayerInfo::NameFace() { return userNameText.get(); }

void UIPlayerInfo::TakeLook() {
  plat::Text* t = userNameText.get();
  // Taken once only: a second reading could save the gold or a party colour as the base.
  if (lookTaken_ || !t) return;
  lookTaken_ = true;
  baseColor_ = NameFace()->color;
  baseSize_ = t->fontSize;
}

void UIPlayerInfo::SetMine(bool mine) {
  plat::Text* t = userNameText.get();
  if (!t) return;
  TakeLook();
  plat::Text* face = NameFace();
  face->color = mine ? glm::vec4(1, 0.85f, 0.1f, 1) : baseColor_;
  // Whole-number division: a base of 18 becomes 18 + 4 = 22.
  t->fontSize = mine ? baseSize_ + baseSize_ / 4 : baseSize_;
  // Runs after the gold is set, so a party human's own colour wins while the larger size stays.
  Colour();
  PlaceGrade();
}

void UIPlayerInfo::Colour() {
  // Without a party number the colour is left alone; SetMine(false) is what brings the base colour
  // back.
  if (partyPlayer <= 0 || !userNameText) return;
  TakeLook();
  NameFace()->color = core::PartyColour(partyPlayer);
  if (chargeBar) chargeBar->color = core::PartyColour(partyPlayer);
}

void UIPlayerInfo::ShowCharge(bool on) {
  if (on && !chargeBar) {
    plat::GameObject* o = scene()->CreateObject("ChargeBar", gameObject());
    auto* rt = o->AddComponent<plat::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->sizeDelta = {56, 6};
    rt->anchoredPosition = {0, -16};
    chargeBar.Reset(o->AddComponent<plat::Image>());
    chargeBar->type = plat::Image::Type::Filled;
    chargeBar->raycastTarget = false;
    // SetInfo may have run before the bar existed, so its tint is applied here.
    Colour();
  }
  if (plat::Image* bar = chargeBar.get()) {
    // Emptied on showing and hiding alike, so no earlier charge reappears.
    bar->SetFillAmount(0);
    if (bar->gameObject()->activeSelf() != on) bar->gameObject()->SetActive(on);
  }
}

void UIPlayerInfo::SetCharge(float gauge) {
  if (plat::Image* bar = chargeBar.get()) bar->SetFillAmount(gauge);
}

}  // namespace ui
