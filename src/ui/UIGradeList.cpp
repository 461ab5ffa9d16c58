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

void UIGradeList::StockIcons(int idle) {
  for (int grade = 1; grade <= static_cast<int>(gradeIconList.size()); ++grade) StockIcons(grade, idle);
}

void UIGradeList::StockIcons(int grade, int idle) {
  // Taken out (the waiting ones first, then new ones) and given back in the same order.
  std::vector<plat::GameObject*> taken;
  for (int i = 0; i < idle; ++i)
    if (plat::GameObject* icon = GetGradeIcon(grade)) taken.push_back(icon);
  for (plat::GameObject* icon : taken) ReleaseIcon(icon);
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
  // Only a pooled icon goes back: the anchor's own children (a number, a frame) stay.
  for (plat::GameObject* child : anchor->children())
    if (child->GetComponent<GradeInfo>()) {
      ReleaseIcon(child);
      break;
    }
  plat::GameObject* icon = GetGradeIcon(grade);
  if (!icon) return;
  icon->SetParent(anchor, false);
  icon->SetAsFirstSibling();  // beneath the anchor's number
  icon->SetActive(true);
  // Every grade's icon fills the anchor, whatever size its template was made at.
  if (auto* rt = icon->GetComponent<plat::RectTransform>()) {
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = {0, 0};
  }
  icon->SetLocalPosition(glm::vec3(0));
  icon->SetLocalScale(glm::vec3(1));
}

}  // namespace ui
