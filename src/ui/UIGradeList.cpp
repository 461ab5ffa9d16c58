#include "ui/UIGradeList.h"

#include <algorithm>

#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "ui/GradeInfo.h"

namespace ui {

plat::GameObject* UIGradeList::GetGradeIcon(int grade) {
  const int key = Key(grade);
  auto& idle = gradeIconPool[key];
  while (!idle.empty()) {
    plat::GameObject* icon = idle.front().get();
    idle.erase(idle.begin());
    if (icon) return icon;
  }
  if (gradeIconList.empty()) {
    plat::Error("UIGradeList: no grade icon templates");
    return nullptr;
  }
  size_t index = static_cast<size_t>(key - 1);
  if (index >= gradeIconList.size()) {
    // A grade past the list keeps the highest icon rather than showing none.
    plat::Warn("UIGradeList: no icon template for grade {}", key);
    index = gradeIconList.size() - 1;
  }
  plat::GameObject* icon = scene()->Instantiate(gradeIconList[index], gameObject());
  if (!icon) return nullptr;
  icon->SetActive(false);
  icon->AddComponent<GradeInfo>()->SetGrade(key);
  return icon;
}

void UIGradeList::ReleaseIcon(plat::GameObject* icon) {
  if (!icon) return;
  icon->SetActive(false);
  icon->SetParent(gameObject(), false);
  const auto* info = icon->GetComponent<GradeInfo>();
  gradeIconPool[info ? info->GetGrade() : 1].emplace_back(icon);
}

}  // namespace ui
