// The pool of grade icons: one icon template per grade (element g−1 serves grade g; grades
// below 2 use the first), copies handed out and taken back, so showing a grade creates nothing
// once each grade's icon has been made.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "platform/scene/template.h"

namespace ui {

class UIGradeList : public core::SceneSingleton<UIGradeList> {
  BRAWLER_COMPONENT(UIGradeList)
 public:
  std::vector<std::string> gradeIconList;  // template resource paths, one per grade
  std::map<int, std::vector<plat::Ref<plat::GameObject>>> gradeIconPool;  // idle icons by grade

  void Serialize(plat::Fields& f) override { f("gradeIconList", gradeIconList); }

  // The pool key of a grade: 1 for every grade below 2, else the grade.
  static int Key(int grade) { return grade < 2 ? 1 : grade; }
  // An idle icon of the grade (inactive: the caller activates and places it), or nullptr when
  // there are no templates at all.
  plat::GameObject* GetGradeIcon(int grade);
  void ReleaseIcon(plat::GameObject* icon);
  // Shows the grade's icon under `anchor`, stretched over the anchor's rectangle and beneath the
  // anchor's other children, giving back the icon that was there.
  void PutIcon(plat::GameObject* anchor, int grade);
  // Has at least `idle` icons of every grade waiting, so that the banners of a match's
  // knock-outs show their grades without building any.
  void StockIcons(int idle);
  // The same for one grade.
  void StockIcons(int grade, int idle);
};

}  // namespace ui
