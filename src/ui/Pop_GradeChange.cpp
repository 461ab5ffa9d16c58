/*
 * Shows a grade change as two pooled icons with their numbers, then hands control back to the
 * caller through one continuation. SetInfo stores that continuation, fills both sides and starts
 * the timer that reveals NEXT; a tap reaches OnNext through the listener added in Awake.
 */
#include "ui/Pop_GradeChange.h"

#include <string>

#include "platform/scene/game_object.h"
#include "presentation/SoundManager.h"
#include "ui/UIGradeList.h"
#include "ui/UI_GameResult.h"

namespace ui {

void Pop_GradeChange::Serialize(plat::Fields& f) {
  f("gradeBaseBefore", gradeBaseBefore)("gradeBaseAfter", gradeBaseAfter)("gradeTextBefore", gradeTextBefore)(
      "gradeTextAfter", gradeTextAfter)("buttonNext", buttonNext);
}

void Pop_GradeChange::Awake() {
  if (buttonNext)
    if (auto* b = buttonNext->GetComponent<plat::Button>())
      b->onClick.AddListener([this] {
        presentation::SoundManager::PlayTap();
        OnNext();
      });
}

void Pop_GradeChange::SetInfo(int prevGrade, int grade, std::function<void()> then) {
  finish = std::move(then);
  auto* icons = UIGradeList::instance();
  icons->PutIcon(gradeBaseBefore.get(), prevGrade);
  icons->PutIcon(gradeBaseAfter.get(), grade);
  SetText(gradeTextBefore.get(), std::to_string(prevGrade));
  SetText(gradeTextAfter.get(), std::to_string(grade));
  ShowNode(buttonNext.get(), false);
  // A timer left from an earlier SetInfo would reveal NEXT too soon for the new grades.
  StopRoutine(nextCo_);
  nextCo_ = StartRoutine([](Pop_GradeChange* self) -> plat::Routine {
    co_await plat::WaitForSeconds{kNextDelay};
    ShowNode(self->buttonNext.get(), true);
  }(this));
}

// NEXT shows only once the popup is up and has waited, so one tap cannot run `finish` twice.
void Pop_GradeChange::OnNext() {
  if (!NodeShown(buttonNext.get())) return;
  ShowNode(buttonNext.get(), false);
  gameObject()->SetActive(false);
  // Moved into a local first, so the continuation may call SetInfo and store a new `finish`
  // without destroying the function that is running.
  if (auto then = std::move(finish)) then();
}

}  // namespace ui
