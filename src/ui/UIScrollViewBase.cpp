/*
 * Chooses the item nearest the list's own position and slides the content until that item sits on
 * the centre. OnEndDrag starts FinishScroll, which waits for the glide to slow and passes the
 * remaining offset to StartSnap. MoveCenter then works out scrollviewPos step by step, and
 * LateUpdate writes it to the content as long as moving is set. With totalItemCount left at 0, or
 * without an override of GetSelectItem, nothing is ever chosen.
 */
#include "ui/UIScrollViewBase.h"

#include <cmath>
#include <limits>

#include "platform/scene/game_object.h"
#include "platform/scene/template.h"
#include "platform/ui/ui_rect.h"

namespace ui {

void UIScrollViewBase::Serialize(plat::Fields& f) {
  f("contentsParent", contentsParent)("contentsCenter", contentsCenter)("ui_item", ui_item);
}

plat::ScrollView* UIScrollViewBase::scrollView() const { return gameObject()->GetComponent<plat::ScrollView>(); }

glm::vec3 UIScrollViewBase::WorldOf(const plat::GameObject* o) {
  if (!o) return glm::vec3(0);
  if (auto* rt = o->GetComponent<plat::RectTransform>()) return rt->position();
  return o->position();
}

void UIScrollViewBase::Start() {
  // Vertical needs a view that scrolls vertically and not horizontally; with both axes on, or both
  // off, the list counts as horizontal.
  if (const plat::ScrollView* sv = scrollView())
    scrollType = sv->horizontal || !sv->vertical ? scrollDir::horizontal : scrollDir::vertical;
}

void UIScrollViewBase::OnEnable() {
  if (plat::GameObject* c = contentsParent.get()) {
    if (auto* rt = c->GetComponent<plat::RectTransform>()) moveCenter = glm::vec3(rt->anchoredPosition, 0);
    scrollviewPos = WorldOf(c);
  }
  // Forgetting the choice makes the next CheckSelectItem report the nearest item again, even if it
  // is the same one as before.
  selectItem.Reset();
  moving = false;
}

void UIScrollViewBase::PlaceContent(const glm::vec3& world) {
  plat::GameObject* c = contentsParent.get();
  if (!c) return;
  if (auto* rt = c->GetComponent<plat::RectTransform>()) rt->SetPosition(world);
  else c->SetPosition(world);
}

void UIScrollViewBase::LateUpdate() {
  if (moving) PlaceContent(scrollviewPos);
}

void UIScrollViewBase::CheckSelectItem() {
  const float ref = Along(WorldOf(gameObject()));
  int best = -1;
  float bestDistance = std::numeric_limits<float>::max();
  for (int i = 0; i < totalItemCount; ++i) {
    plat::GameObject* item = GetSelectItem(i);
    if (!item || !item->activeInHierarchy()) continue;
    const float d = std::abs(Along(WorldOf(item)) - ref);
    // The strict comparison keeps the lower index on a tie: of two items 40 units either side, the
    // earlier one wins.
    if (d < kSelectRange && d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  // With no item in range the previous choice stays.
  if (best >= 0 && GetSelectItem(best) != selectItem.get()) ChangeSelectItem(best);
}

void UIScrollViewBase::OnBeginDrag(plat::PointerEventData&) {
  // LateUpdate would otherwise keep pinning the content to scrollviewPos against the drag.
  moving = false;
  drag = true;
  StopRoutine(finishScrollCo);
  StopRoutine(moveCenterCo);
}

void UIScrollViewBase::OnEndDrag(plat::PointerEventData&) {
  drag = false;
  StopRoutine(finishScrollCo);
  finishScrollCo = StartRoutine(FinishScroll());
}

plat::Routine UIScrollViewBase::FinishScroll() {
  float time = 0;
  for (;;) {
    co_await plat::WaitForSeconds{0.1f};
    time += 0.1f;
    plat::ScrollView* sv = scrollView();
    const float speed = sv ? glm::length(sv->velocity) : 0;
    if (speed < kSlowSpeed || time > kWatchLimit) {
      if (sv) sv->velocity = glm::vec2(0);
      if (plat::GameObject* item = selectItem.get()) {
        // A positive move shifts the content towards larger coordinates: centre at 500 and item at
        // 420 give 80.
        const float move = Along(WorldOf(contentsCenter ? contentsCenter.get() : gameObject())) - Along(WorldOf(item));
        if (std::abs(move) > 0.1f) StartSnap(move);
      }
      break;
    }
  }
  finishScrollCo = {};
}

void UIScrollViewBase::StartSnap(float move) {
  StopRoutine(moveCenterCo);
  moveCenterCo = StartRoutine(MoveCenter(move));
}

plat::Routine UIScrollViewBase::MoveCenter(float move) {
  // The target is fixed once, from where the content is now, so a restarted snap needs a freshly
  // measured move.
  glm::vec3 target = WorldOf(contentsParent.get());
  (scrollType == scrollDir::horizontal ? target.x : target.y) += move;
  moving = true;
  float time = 0;
  for (;;) {
    // With no chosen item there is no easing; the content goes to the target in one step when
    // kSnapTime runs out.
    if (selectItem) {
      const glm::vec3 now = WorldOf(contentsParent.get());
      if (std::abs(Along(now) - Along(target)) < 0.1f) {
        // At rest there: nothing moves the content until the next drag, and it keeps its
        // place in the list's own units, so a new window size leaves the chosen item centred.
        scrollviewPos = target;
        moving = false;
        PlaceContent(target);
        if (plat::ScrollView* sv = scrollView()) sv->velocity = glm::vec2(0);
        break;
      }
      // Each step covers 30% of what is left, so 100 units become 70, then 49.
      scrollviewPos = glm::mix(now, target, 0.3f);
    }
    time += 0.016666f;
    if (time > kSnapTime) {
      scrollviewPos = target;
      moving = false;
      PlaceContent(target);
      break;
    }
    co_await plat::WaitForSeconds{0.016666f};
  }
  moveCenterCo = {};
}

void UIScrollViewBase::StopScroll() {
  StopRoutine(finishScrollCo);
  StopRoutine(moveCenterCo);
  moving = false;
  if (plat::ScrollView* sv = scrollView()) sv->velocity = glm::vec2(0);
}

void UIScrollViewBase::SelectBeside(int step) {
  // A null item marks the end of the list and leaves selectIndex as it was. selectItem is not
  // touched here; changing it is left to CheckSelectItem.
  plat::GameObject* item = GetSelectItem(selectIndex + step);
  if (!item) return;
  selectIndex += step;
  const float move = Along(WorldOf(contentsCenter ? contentsCenter.get() : gameObject())) - Along(WorldOf(item));
  if (std::abs(move) > 0.1f) StartSnap(move);
}

}  // namespace ui
