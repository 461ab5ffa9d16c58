// Press-and-hold state of an on-screen button: pressed while the pointer is down on it or has
// slid onto it, with optional callbacks when it goes down and up.
#pragma once
#include <functional>

#include "platform/ui/ui_events.h"

namespace ui {

class UIButtonEvent : public plat::Component,
                      public plat::IPointerDownHandler,
                      public plat::IPointerUpHandler,
                      public plat::IPointerEnterHandler,
                      public plat::IPointerExitHandler {
  BRAWLER_COMPONENT(UIButtonEvent)
 public:
  bool Pressed = false;
  std::function<void()> OnPressDown, OnPressUp;

  void OnPointerDown(plat::PointerEventData&) override {
    Pressed = true;
    if (OnPressDown) OnPressDown();
  }
  void OnPointerEnter(plat::PointerEventData&) override { Pressed = true; }
  void OnPointerExit(plat::PointerEventData&) override { Pressed = false; }
  void OnPointerUp(plat::PointerEventData&) override {
    Pressed = false;
    if (OnPressUp) OnPressUp();
  }
};

}  // namespace ui
