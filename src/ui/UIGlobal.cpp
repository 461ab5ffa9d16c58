/*
 * Shows the player's gold, grade and experience and animates their changes. Gold goes through
 * SetGoldAmount, which updates the counter and times the removal of the change text; experience
 * goes through SetExpProgress, whose routine moves the fill and steps the grade icon.
 * `shownGrade_` and `shownExp_` record what the bar displays, apart from the user data, and
 * CatchUp compares the two to present what is still missing. Each routine has its own handle, so a
 * new change replaces the one still running.
 */
#include "ui/UIGlobal.h"

#include <algorithm>
#include <string>

#include "core/TimeManager.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template.h"
#include "platform/ui/ui_rect.h"
#include "ui/UIGradeList.h"
#include "ui/UIManager.h"
#include "ui/UINumericChange.h"

namespace ui {

namespace {
void Show(plat::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
glm::vec3 NodePosition(const plat::GameObject* o) {
  if (!o) return glm::vec3(0);
  if (auto* rt = o->GetComponent<plat::RectTransform>()) return rt->position();
  return o->position();
}
int Threshold(int grade) { return data::TableManager::instance()->GetGradeExp(grade); }
}  // namespace

void UIGlobal::Serialize(plat::Fields& f) {
  f("progressPart", progressPart)("gradeIcon", gradeIcon)("gradeText", gradeText)("expProgress2", expProgress2)(
      "gold", gold)("goldAmount", goldAmount)("goldAddAmount", goldAddAmount);
}

void UIGlobal::InitUI() {
  ShowGoldExp();
  // A change of 0 gives the total without any signed text beside it.
  SetGoldAmount(0, data::UserDataManager::instance()->GetGold());
}

void UIGlobal::StartPlay() {
  Show(progressPart.get(), false);
  Show(gold.get(), false);
}
void UIGlobal::EndPlay() { ShowGoldExp(); }
void UIGlobal::ShowGoldExp() {
  Show(progressPart.get(), true);
  Show(gold.get(), true);
}
void UIGlobal::ShowGold() { Show(gold.get(), true); }
void UIGlobal::ShowExpProgress(bool show) { Show(progressPart.get(), show); }

void UIGlobal::SetGoldAmount(int addAmount, int amount) {
  if (plat::Text* t = goldAmount.get()) {
    auto* counter = t->gameObject()->GetComponent<UINumericChange>();
    if (counter) counter->SetNumber(amount);  // runs to it, or sets it at once while hidden
    else t->text = std::to_string(amount);
  }
  plat::Text* add = goldAddAmount.get();
  if (addAmount == 0) {
    if (add) add->text.clear();
    return;
  }
  // Only the plus has to be added: 50 becomes "+50", while -300 already brings its own minus.
  if (add) add->text = (addAmount > 0 ? "+" : "") + std::to_string(addAmount);
  // The timer of an earlier change would otherwise clear this text before its 2 seconds are over.
  StopRoutine(ShowGoldAddCo);
  ShowGoldAddCo = StartRoutine(ClearGoldAdd());
}

plat::Routine UIGlobal::ClearGoldAdd() {
  co_await plat::WaitForSeconds{kGoldAddTime};
  if (plat::Text* add = goldAddAmount.get()) add->text.clear();
  ShowGoldAddCo = {};
}

void UIGlobal::CatchUp() {
  auto* user = data::UserDataManager::instance();
  if (plat::Text* t = goldAmount.get()) {
    const auto* counter = t->gameObject()->GetComponent<UINumericChange>();
    // The counter's target is compared, not the number on display, so a count still running
    // towards the right total is not taken for a difference. A target of 200 against 250 gold
    // gives a change of 50.
    const int shownGold = counter ? counter->target() : LabelNumber(*t);
    if (shownGold != user->GetGold()) SetGoldAmount(user->GetGold() - shownGold, user->GetGold());
  }
  // During the animation `shownExp_` still holds the value from before it, so going on would start
  // the same gain again.
  if (progressRunning()) return;
  const int exp = user->GetExp();
  // Only a gain is animated. Lower experience, or a grade that differs at equal experience, is set
  // at once.
  if (exp > shownExp_) SetExpProgress(shownGrade_, user->GetGrade(), shownExp_, exp - shownExp_);
  else if (exp != shownExp_ || user->GetGrade() != shownGrade_) SetGrade(user->GetGrade(), exp);
}

float UIGlobal::FillFor(int grade, float exp) {
  const int low = Threshold(grade), next = Threshold(grade + 1);
  // A next threshold that is negative or not above this one means a full bar, which also avoids
  // dividing by zero. With thresholds 100 and 300, experience 150 fills (150 - 100) / 200 = 0.25.
  if (next < 0 || next <= low) return 1;
  return (exp - static_cast<float>(low)) / static_cast<float>(next - low);
}

void UIGlobal::SetFill(float f) {
  if (plat::Image* img = expProgress2.get()) img->SetFillAmount(f);
}

float UIGlobal::fill() const {
  const plat::Image* img = expProgress2.get();
  return img ? img->fillAmount : 0;
}

void UIGlobal::SetGrade(int grade, int exp) {
  // A running animation would overwrite the values set here on its next step.
  StopRoutine(ShowProgressCo);
  SetGradeIcon(grade);
  SetFill(FillFor(grade, static_cast<float>(exp)));
  shownExp_ = exp;
}

void UIGlobal::SetGradeIcon(int grade) {
  shownGrade_ = grade;
  if (gradeText) gradeText->text = std::to_string(grade);
  if (gradeIcon) UIGradeList::instance()->PutIcon(gradeIcon.get(), grade);
}

void UIGlobal::SetExpProgress(int prevGrade, int currentGrade, int prevExp, int addExp) {
  Show(progressPart.get(), true);
  // Without a gain the group is merely shown, and an animation already running goes on.
  if (addExp <= 0) return;
  StopRoutine(ShowProgressCo);
  ShowProgressCo = StartRoutine(ShowProgress(prevGrade, currentGrade, prevExp, addExp));
}

plat::Routine UIGlobal::ShowProgress(int prevGrade, int currentGrade, int prevExp, int addExp) {
  const int maxGrade = data::TableManager::instance()->MaxGradeLv();
  const float total = kProgressTime;
  // The speed follows the gain, so any gain takes the same time: 300 points over 3 s run at 100
  // per second.
  const float speed = static_cast<float>(addExp) / total;
  const float end = static_cast<float>(prevExp + addExp);
  float elapsed = 0, shown = static_cast<float>(prevExp);
  int g = prevGrade;
  float low = static_cast<float>(Threshold(g)), high = static_cast<float>(Threshold(g + 1));
  SetGradeIcon(g);
  // At the highest grade the fill stays at 1, and no division by a further threshold takes place.
  bool full = g >= maxGrade;
  SetFill(full ? 1 : (shown - low) / (high - low));
  auto* clock = core::TimeManager::instance();
  float last = clock->GetGameTime();
  for (;;) {
    // The wait only sets the pace; the step is measured on the game clock, so uneven frames don't
    // change the speed.
    co_await plat::WaitForSeconds{0.016666f};
    const float now = clock->GetGameTime();
    const float dt = now - last;
    last = now;
    elapsed += dt;
    shown += dt * speed;
    if (shown > end) {
      shown = end;
      break;
    }
    // At most one grade is climbed per pass; if a step crosses two thresholds, the second follows
    // on the next pass.
    if (g < maxGrade && shown >= high) {
      ++g;
      SetGradeIcon(g);
      if (g >= maxGrade) {
        full = true;
        SetFill(1);
      } else {
        // The new grade starts where the last one ended: with thresholds 100, 300 and 600, the
        // range 100 to 300 becomes 300 to 600.
        low = high;
        high = static_cast<float>(Threshold(g + 1));
      }
    }
    if (!full) SetFill((shown - low) / (high - low));
    if (elapsed >= total) {
      shown = end;  // the 3 s hold the whole gain; sums of frame times fall a hair short of it
      break;
    }
  }
  // The caller's grade has the last word over the one reached by climbing.
  SetGradeIcon(currentGrade);
  SetFill(currentGrade >= maxGrade ? 1 : FillFor(currentGrade, shown));
  shownExp_ = static_cast<int>(shown);
  // The empty handle makes progressRunning false, which lets CatchUp compare experience again.
  ShowProgressCo = {};
}

glm::vec3 UIGlobal::GetGoldIconPos() const { return NodePosition(gold.get()); }
glm::vec3 UIGlobal::GetExpPos() const { return NodePosition(progressPart.get()); }
glm::vec3 UIGlobal::GetGoldIconScreenPos() const {
  return glm::vec3(plat::UiWorldToScreen(UIManager::instance()->GetUICamera(), GetGoldIconPos()), 0);
}

}  // namespace ui
