/*
 * Builds the skin entries from the character table and keeps the content placed so that the chosen
 * one is centred. InitList has to run before the other calls have anything to work on; MakeModels
 * and RefreshInfo then walk the same itemList, and an index outside it yields null rather than a
 * fault. Selection arrives through ChangeSelectItem, which passes it on to the entry, and the
 * entry announces it.
 */
#include "ui/UICharacterSkinScrollView.h"

#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_rect.h"
#include "ui/UICharacterSkin.h"
#include "ui/UIManager.h"

namespace ui {

void UICharacterSkinScrollView::InitList() {
  plat::GameObject* content = contentsParent.get();
  plat::GameObject* original = ui_item.get();
  if (!content || !original) {
    plat::Warn("skin list: no content or item template to build the list from");
    return;
  }
  // Entries of an earlier build are destroyed first, so a second call replaces the list instead of
  // doubling it.
  for (auto& o : itemList)
    if (plat::GameObject* item = o.get()) scene()->Destroy(item);
  itemList.clear();
  int count = 0;
  for (const auto& [no, row] : data::TableManager::instance()->characterList) {
    plat::GameObject* item = scene()->Clone(original, content);
    auto* skin = item ? item->GetComponent<UICharacterSkin>() : nullptr;
    if (!skin) {
      plat::Warn("skin list: the item template has no UICharacterSkin");
      if (item) scene()->Destroy(item);
      break;
    }
    item->name = "Skin_" + std::to_string(row.CharacterNo);
    item->SetActive(true);
    item->SetLocalScale(glm::vec3(1));
    // Entry 0 lands at x 640, entry 1 at 1240, entry 2 at 1840.
    if (auto* rt = item->GetComponent<plat::RectTransform>()) rt->anchoredPosition = {ItemX(count), 0};
    skin->SetInfo(this, row);
    itemList.emplace_back(item);
    ++count;
  }
  // Sized after the loop from the entries really made: ten give 640 + 600 × 10 = 6640.
  if (auto* rt = content->GetComponent<plat::RectTransform>()) rt->sizeDelta.x = ContentWidth(count);
  totalItemCount = count;
}

void UICharacterSkinScrollView::MakeModels() {
  for (int i = 0; i < static_cast<int>(itemList.size()); ++i)
    if (UICharacterSkin* skin = Item(i)) skin->MakeModel();
}

void UICharacterSkinScrollView::InitSelect() {
  // Character numbers are taken to start at 1 and follow the table order: character 3 is entry 2.
  SetScrollItemPos(data::UserDataManager::instance()->GetSelectCharacter() - 1);
}

void UICharacterSkinScrollView::SetScrollItemPos(int index) {
  plat::GameObject* item = GetSelectItem(index);
  plat::GameObject* content = contentsParent.get();
  auto* rt = content ? content->GetComponent<plat::RectTransform>() : nullptr;
  if (!item || !rt) return;
  // Stopped before the move, so scrolling still under way does not pull the content off its new
  // place.
  StopScroll();
  const plat::Canvas* canvas = rt->rootCanvas();
  const glm::vec2 screen = canvas ? canvas->screenSize : glm::vec2(1280, 720);
  const float centre = plat::UiScreenToWorld(UIManager::instance()->GetUICamera(), {screen.x * 0.5f, 0}).x;
  glm::vec3 p = rt->position();
  // The content shifts by the entry's distance from the centre: with the centre at 0 and the entry
  // at 5, it moves by -5.
  p.x += centre - WorldOf(item).x;
  rt->SetPosition(p);
  rt->anchoredPosition.y = 0;
}

void UICharacterSkinScrollView::RefreshList() {
  if (auto* rt = gameObject()->GetComponent<plat::RectTransform>()) rt->anchoredPosition.y = 0;
  RefreshInfo();
}

void UICharacterSkinScrollView::RefreshInfo() {
  for (int i = 0; i < static_cast<int>(itemList.size()); ++i)
    if (UICharacterSkin* skin = Item(i)) skin->Refresh();
}

plat::GameObject* UICharacterSkinScrollView::GetSelectItem(int index) {
  if (index < 0 || index >= static_cast<int>(itemList.size())) return nullptr;
  return itemList[static_cast<size_t>(index)].get();
}

UICharacterSkin* UICharacterSkinScrollView::Item(int index) {
  plat::GameObject* item = GetSelectItem(index);
  return item ? item->GetComponent<UICharacterSkin>() : nullptr;
}

UICharacterSkin* UICharacterSkinScrollView::selected() const {
  return selectItem ? selectItem->GetComponent<UICharacterSkin>() : nullptr;
}

void UICharacterSkinScrollView::ChangeSelectItem(int idx) {
  // -1 means no entry, and the previous selection stays.
  if (idx == -1) return;
  selectIndex = idx;
  selectItem.Reset(GetSelectItem(idx));
  if (UICharacterSkin* skin = selected()) skin->SetSelect(true);
}

}  // namespace ui
