#include "ui/UIGlobal.h"

#include "platform/log.h"
#include "platform/registry.h"

namespace ui {

REGISTER_COMPONENT(UIGlobal)

void UIGlobal::SetGrade(int g, int e) {
  grade = g;
  exp = e;
  plat::Info("global bar: grade {} exp {}", g, e);
}

void UIGlobal::SetGoldAmount(int g) { gold = g; }
void UIGlobal::StartPlay() { playing = true; }
void UIGlobal::EndPlay() { playing = false; }

}  // namespace ui
