// The bar that stays on screen in the lobby and on result screens: the gold counter with the
// signed change that led to it, the grade icon with its number, and the experience bar, which
// fills over 3 s after a game, climbing through the grades it crosses. Other screens fly coins
// and experience icons to the positions it offers.
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/component.h"
#include "platform/ui/ui_widgets.h"

namespace ui {

class UIGlobal : public plat::Component {
  BRAWLER_COMPONENT(UIGlobal)
 public:
  static constexpr float kProgressTime = 3.0f;
  static constexpr float kGoldAddTime = 2.0f;

  plat::Ref<plat::GameObject> progressPart;  // the experience-bar group
  plat::Ref<plat::GameObject> gradeIcon;     // anchor of the current grade's icon
  plat::Ref<plat::Text> gradeText;
  plat::Ref<plat::Image> expProgress2;       // the bar's fill
  plat::Ref<plat::GameObject> gold;          // the gold group
  plat::Ref<plat::Text> goldAmount;          // carries a UINumericChange
  plat::Ref<plat::Text> goldAddAmount;       // "+50", "-300" or empty

  void Serialize(plat::Fields& f) override;

  void InitUI();
  void StartPlay();
  void EndPlay();
  void ShowGoldExp();
  void ShowGold();
  void ShowExpProgress(bool show);

  // The new gold total and the change that led to it (0: no change text).
  void SetGoldAmount(int addAmount, int amount);
  // Icon, number and bar at once.
  void SetGrade(int grade, int exp);
  void SetGradeIcon(int grade);
  // Brings the bar up to the profile after a game, for whatever no result screen showed: the
  // gold runs to the new total with its change, the experience bar fills from where it stood.
  void CatchUp();
  // Animates the bar from prevExp by addExp (the profile already holds the new values).
  void SetExpProgress(int prevGrade, int currentGrade, int prevExp, int addExp);

  plat::GameObject* GetGoldIcon() const { return gold.get(); }
  glm::vec3 GetGoldIconPos() const;
  glm::vec3 GetGoldIconScreenPos() const;
  glm::vec3 GetExpPos() const;

  // What the bar shows now: the grade, and the experience it was last set to or animated to.
  int shownGrade() const { return shownGrade_; }
  int shownExp() const { return shownExp_; }
  float fill() const;
  bool progressRunning() const { return static_cast<bool>(ShowProgressCo); }

 private:
  // The bar's fill for `exp` within `grade` (full at the highest grade).
  static float FillFor(int grade, float exp);
  void SetFill(float f);
  plat::Routine ShowProgress(int prevGrade, int currentGrade, int prevExp, int addExp);
  plat::Routine ClearGoldAdd();
  plat::RoutineHandle ShowProgressCo, ShowGoldAddCo;
  int shownGrade_ = 0;
  int shownExp_ = 0;
};

}  // namespace ui
