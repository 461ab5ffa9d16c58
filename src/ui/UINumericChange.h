// A number label that runs to a new value: for about 0.1 s it shows the midpoint between the old
// and the new number, then the new one (the gold counter's steps). A hidden label is set at once.
#pragma once
#include "platform/scene/component.h"
#include "platform/ui/ui_widgets.h"

namespace ui {

class UINumericChange : public plat::Component {
  BRAWLER_COMPONENT(UINumericChange)
 public:
  static constexpr float kStep = 0.016666f;
  static constexpr float kDuration = 0.1f;
  plat::Ref<plat::Text> textField;

  void Awake() override;
  void OnDisable() override;
  void SetNumber(int number);
  // The number the label ends on (the one being run to, while it runs).
  int target() const { return target_; }
  bool changing() const { return static_cast<bool>(ShowTotalScore); }

 private:
  void FindLabel();
  plat::Routine Change(int current, int number);
  plat::RoutineHandle ShowTotalScore;
  int target_ = 0;
};

// The integer a label shows (0 when it shows none).
int LabelNumber(const plat::Text& t);

}  // namespace ui
