// The global bar over every screen: grade, experience and gold.
#pragma once
#include "platform/scene/component.h"

namespace ui {

class UIGlobal : public plat::Component {
  BRAWLER_COMPONENT(UIGlobal)
 public:
  int grade = 0;
  int exp = 0;
  int gold = 0;
  bool playing = false;

  void SetGrade(int grade, int exp);
  void SetGoldAmount(int gold);
  void StartPlay();
  void EndPlay();
};

}  // namespace ui
