/*
 * Lends grade icons to anchors and keeps returned ones for reuse. PutIcon gives back the icon
 * under the anchor, takes one from GetGradeIcon and places it; a new icon is made only when the
 * grade's list holds no live one. The GradeInfo added at creation carries the pool key that
 * ReleaseIcon files the icon under.
 */
#include "ui/UIGradeList.h"

#include <algorithm>

#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_rect.h"
#include "ui/GradeInfo.h"

namespace ui {

plat::GameObject* UIGradeList::GetGradeIcon(int grade) {
  const int key = Key(grade);
  auto& idle = gradeIconPool[key];
  while (!idle.empty()) {
    plat::GameObject* icon = idle.front().get();
    idle.erase(idle.begin());
    // Entries whose object has since been destroyed are dropped until a live one turns up.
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
    // With 5 templates, grade 7 uses index 4, yet its icon is still pooled under 7.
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

void UIGradeList::PutIcon(plat::GameObject* anchor, int grade) {
  if (!anchor) return;
  // Released before the new one is fetched, so showing the same grade again can reuse this icon.
  if (!anchor->children().empty()) ReleaseIcon(anchor->children().front());
  plat::GameObject* icon = GetGradeIcon(grade);
  if (!icon) return;
  icon->SetParent(anchor, false);
  icon->SetActive(true);
  if (auto* rt = icon->GetComponent<plat::RectTransform>()) rt->anchoredPosition = {0, 0};
  icon->localPosition = glm::vec3(0);
  icon->localScale = glm::vec3(1);
}

}  // namespace ui
