// The grade-up popup of a result: the grade before and the grade reached side by side; NEXT
// shows after a moment and hands on to what follows (the new-character popup, then the lobby or
// the next stage).
#pragma once
#include <functional>

#include "platform/scene/component.h"
#include "platform/scene/template.h"
#include "platform/ui/ui_widgets.h"

namespace ui {

class Pop_GradeChange : public plat::Component {
  BRAWLER_COMPONENT(Pop_GradeChange)
 public:
  static constexpr float kNextDelay = 1.5f;

  plat::Ref<plat::GameObject> gradeBaseBefore, gradeBaseAfter;  // icon anchors
  plat::Ref<plat::Text> gradeTextBefore, gradeTextAfter;        // the grade numbers under them
  plat::Ref<plat::GameObject> buttonNext;
  std::function<void()> finish;

  void Serialize(plat::Fields& f) override;
  void Awake() override;
  void SetInfo(int prevGrade, int grade, std::function<void()> finish);
  void OnNext();

 private:
  plat::RoutineHandle nextCo_;
};

}  // namespace ui
