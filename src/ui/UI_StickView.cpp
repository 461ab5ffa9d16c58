#include "ui/UI_StickView.h"

#include "platform/scene/game_object.h"

namespace ui {

void UI_StickView::Awake() {
  if (!pad) pad.Reset(gameObject()->GetComponent<fighters::MobileInputController>());
  Show(pad && pad->isHeld());
}

void UI_StickView::Show(bool held) {
  if (fighters::MobileInputController* p = pad.get())
    if (plat::RectTransform* base = p->Background.get())
      if (base->gameObject()->activeSelf() != held) base->gameObject()->SetActive(held);
  if (plat::GameObject* hint = restHint.get())
    if (hint->activeSelf() == held) hint->SetActive(!held);
}

// The stick moves during the frame's input and updates; by the after-update pass it is where
// the finger is, so the look follows in the same frame.
void UI_StickView::LateUpdate() { Show(pad && pad->isHeld()); }

// With the stick hidden (no match) the hint goes too.
void UI_StickView::OnDisable() {
  if (plat::GameObject* hint = restHint.get()) hint->SetActive(false);
}

}  // namespace ui
