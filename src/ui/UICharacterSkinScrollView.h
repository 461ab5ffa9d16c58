// The skin list: one UICharacterSkin per row of the character table, 600 units apart from 640 in
// a horizontal snapping list (the content is 640 + 600 × count wide). Opening the skin popup
// puts the worn character in the middle; the middle entry tells the popup which one it is.
#pragma once
#include <vector>

#include "ui/UIScrollViewBase.h"

namespace ui {

class UICharacterSkin;

class UICharacterSkinScrollView : public UIScrollViewBase {
  BRAWLER_COMPONENT(UICharacterSkinScrollView)
 public:
  static constexpr float kFirstItemX = 640;
  static constexpr float kItemSpacing = 600;
  static float ContentWidth(int count) { return kFirstItemX + kItemSpacing * static_cast<float>(count); }
  static float ItemX(int index) { return kFirstItemX + kItemSpacing * static_cast<float>(index); }

  std::vector<plat::Ref<plat::GameObject>> itemList;  // in character-table order

  void Update() override { CheckSelectItem(); }

  // Builds the entries from the character table (once, at start-up), without their models.
  void InitList();
  // Gives every entry its model (the popup's first opening builds them).
  void MakeModels();
  // Puts the worn character in the middle at once.
  void InitSelect();
  // Moves the content so the entry at `index` sits at the screen's horizontal centre.
  void SetScrollItemPos(int index);
  void RefreshList();
  void RefreshInfo();
  plat::GameObject* GetSelectItem(int index) override;
  void ChangeSelectItem(int idx) override;
  UICharacterSkin* Item(int index);
  UICharacterSkin* selected() const;
};

}  // namespace ui
