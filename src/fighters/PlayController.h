// The controller panel: turns the right-hand stick (and on desktop the keyboard and any game
// controller), two action buttons and an aim marker into controller events for whoever steers
// with it (the match controller). While the stick is pulled at least 0.05 of its reach the
// fighter steers every frame; lifting the finger (or releasing Space or a pad's south button)
// attacks. A pad's left stick steers as a drag does; its start button pauses. In a party each
// human steers with their own seat's device (a keyboard half or a pad), the touch stick with
// player 1.
#pragma once
#include <glm/glm.hpp>

#include <functional>

#include "core/Party.h"
#include "fighters/MobileInputController.h"
#include "fighters/PlayControllerEvent.h"
#include "platform/scene/camera.h"
#include "platform/scene/component.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_widgets.h"

namespace fighters {

// Calls back when the pointer goes down on its node (the action buttons react on press).
class ButtonPressRelay : public plat::Component, public plat::IPointerDownHandler {
  BRAWLER_COMPONENT(ButtonPressRelay)
 public:
  std::function<void()> onPressDown;
  void OnPointerDown(plat::PointerEventData&) override {
    if (onPressDown) onPressDown();
  }
};

class PlayController : public plat::Component {
  BRAWLER_COMPONENT(PlayController)
 public:
  plat::Ref<plat::GameObject> UIMain;  // the interface root; its local scale is the interface scale
  plat::Ref<plat::Camera> uiCamera;    // none: the interface is drawn straight in pixels
  plat::Ref<MobileInputController> m_input_left;   // not shown in play
  plat::Ref<MobileInputController> m_input_right;  // the stick in use
  plat::Ref<plat::GameObject> Button01, Button02;  // not shown in play
  plat::Ref<plat::GameObject> UIAim;               // aim marker moved by the touch (not shown in play)
  plat::Ref<plat::GameObject> leftGuide, rightGuide;
  plat::Ref<plat::Image> rightPadState;
  glm::vec4 aimEnableColor{1, 1, 1, 1};
  glm::vec4 aimDisableColor{1, 1, 1, 0.4f};
  glm::vec4 aimControllerEnableColor{1, 1, 1, 1};
  glm::vec4 aimControllerDisableColor{1, 1, 1, 0.4f};
  // Desktop: arrow keys or WASD steer like the right stick, releasing Space lifts it; so do the
  // pads' sticks (or d-pads) and south buttons.
  bool keyboardSteering = true;

  // The party being played (its seats take the pads as they are plugged in); none alone.
  core::Party* party = nullptr;

  plat::Ref<plat::Camera> mainCamera;  // the match camera, set by Init
  PlayControllerEvent* controllerEvent = nullptr;
  glm::vec3 move{0};  // the stick direction of this frame

  void Serialize(plat::Fields& f) override;
  void Awake() override;
  void Update() override;

  void Init(plat::Camera* camera);
  void SetController(bool useRightPad, bool useButton01, bool useButton02, bool useAim);
  void SetEnable(bool enable);
  void SetControllerEvent(PlayControllerEvent* receiver) { controllerEvent = receiver; }
  void ResetController();
  void OnButton01();
  void OnButton02();
  glm::vec3 GetMoveKnobPoint() const;
  glm::vec3 GetAttackKnobPoint() const;
  // The finger lifted from the right stick: the attack, then the aim marker's screen point.
  void OnDragEnd(glm::vec2 dir);
  void RightPadState(bool enable);

 private:
  glm::vec3 UiScale() const;
  void SteerWithKeysAndPads();
  void SteerParty();
  glm::vec3 initScale_{0};
  bool initialised_ = false;
  plat::Ref<plat::EventSystem> events_;
};

}  // namespace fighters
