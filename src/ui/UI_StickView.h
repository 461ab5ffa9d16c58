// How the floating stick looks: its base and knob show only while a finger holds the stick, at
// the place the finger landed; while nobody holds it a faint hint marks where it rests.
#pragma once
#include "fighters/MobileInputController.h"
#include "platform/scene/component.h"
#include "platform/scene/template.h"

namespace ui {

class UI_StickView : public plat::Component {
  BRAWLER_COMPONENT(UI_StickView)
 public:
  plat::Ref<fighters::MobileInputController> pad;  // none: the stick on the same node
  plat::Ref<plat::GameObject> restHint;            // shown while the stick is free

  void Serialize(plat::Fields& f) override { f("pad", pad)("restHint", restHint); }
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void Show(bool held);
};

}  // namespace ui
