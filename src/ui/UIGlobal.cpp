#include "ui/UIGlobal.h"

#include "platform/scene/log.h"

namespace ui {

void UIGlobal::SetGrade(int g, int e) {
  grade = g;
  exp = e;
  plat::Info("global bar: grade {} exp {}", g, e);
}

void UIGlobal::SetGoldAmount(int g) { gold = g; }
void UIGlobal::StartPlay() { playing = true; }
void UIGlobal::EndPlay() { playing = false; }

}  // namespace ui
