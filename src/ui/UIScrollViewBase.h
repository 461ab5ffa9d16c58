// A snapping scroll list on the toolkit's ScrollView (on the same object): once a frame the item
// nearest the list's own position becomes the chosen one; when a drag ends and the glide has
// slowed (or 2 s have passed) the chosen item is slid onto the centre marker within 0.5 s. The
// mode list of the lobby and the skin list are built on it: a list overrides GetSelectItem and
// ChangeSelectItem and calls CheckSelectItem once a frame.
//
// Coordinates are the interface's world units (screen pixels); the content is moved through its
// rectangle, and while `moving` (a snap under way) it is pinned after every frame's updates over
// the glide; once the snap has arrived it rests in the content's own units.
#pragma once
#include <glm/glm.hpp>

#include "platform/ui/ui_widgets.h"

namespace ui {

class UIScrollViewBase : public plat::Component, public plat::IBeginDragHandler, public plat::IEndDragHandler {
 public:
  enum class scrollDir { horizontal = 0, vertical = 1 };
  static constexpr float kSelectRange = 100;      // an item farther than this is never chosen
  static constexpr float kSlowSpeed = 200;        // a glide below this is over
  static constexpr float kWatchLimit = 2.0f;      // the end-of-drag watcher gives up then
  static constexpr float kSnapTime = 0.5f;

  plat::Ref<plat::GameObject> contentsParent;  // the scrolled content holding the items
  plat::Ref<plat::GameObject> contentsCenter;  // the centre marker
  plat::Ref<plat::GameObject> ui_item;         // item template (lists that build their items)
  int totalItemCount = 0;
  plat::Ref<plat::GameObject> selectItem;
  int selectIndex = -1;
  bool drag = false;
  glm::vec3 moveCenter{0};
  bool moving = false;
  scrollDir scrollType = scrollDir::horizontal;
  glm::vec3 scrollviewPos{0};

  void Serialize(plat::Fields& f) override;
  void Start() override;
  void OnEnable() override;
  void LateUpdate() override;

  void OnBeginDrag(plat::PointerEventData& data) override;
  void OnEndDrag(plat::PointerEventData& data) override;
  virtual plat::GameObject* GetSelectItem(int index) { return nullptr; }
  virtual void ChangeSelectItem(int index) {}

  void OnSelectLeft() { SelectBeside(-1); }
  void OnSelectRight() { SelectBeside(1); }
  void OnSelectUpper() {}
  void OnSelectLower() {}
  void CheckSelectItem();
  // Starts (or restarts) sliding the content by `move` world units along the list.
  void StartSnap(float move);
  bool snapping() const { return static_cast<bool>(moveCenterCo); }
  // Ends any glide, snap and end-of-drag watch: the content stays where it is put next.
  void StopScroll();

 protected:
  plat::ScrollView* scrollView() const;
  float Along(const glm::vec3& p) const { return scrollType == scrollDir::horizontal ? p.x : p.y; }
  static glm::vec3 WorldOf(const plat::GameObject* o);

 private:
  void SelectBeside(int step);
  plat::Routine FinishScroll();
  plat::Routine MoveCenter(float move);
  void PlaceContent(const glm::vec3& world);
  plat::RoutineHandle moveCenterCo, finishScrollCo;
};

}  // namespace ui
