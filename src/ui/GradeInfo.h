// The grade a pooled grade icon stands for, so the pool takes it back into the right list.
#pragma once
#include "platform/scene/component.h"

namespace ui {

class GradeInfo : public plat::Component {
  BRAWLER_COMPONENT(GradeInfo)
 public:
  int32_t grade = 0;
  void SetGrade(int32_t g) { grade = g; }
  int32_t GetGrade() const { return grade; }
};

}  // namespace ui
