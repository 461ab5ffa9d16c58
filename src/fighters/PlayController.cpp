/*
 * Turns the touch stick, the keyboard and the gamepads into aim, release, pause and button calls
 * on controllerEvent; without that listener no input is passed on. Awake hides the controls and
 * hooks up their callbacks, Init gives the right stick its camera and scale, and SetController
 * shows what a match needs. Update then reads the stick each frame and hands over to SteerParty in
 * a party, or to SteerWithKeysAndPads while the stick is at rest. Outside a party, a lifted finger
 * and a released key or pad button both end in OnDragEnd, which fires the attack calls.
 */
#include "fighters/PlayController.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"

namespace fighters {

namespace {
constexpr float kAimDeadZone = 0.05f;  // of the stick's reach

void Show(plat::GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}
bool Shown(const plat::GameObject* o) { return o && o->activeSelf(); }
}  // namespace

void PlayController::Serialize(plat::Fields& f) {
  f("UIMain", UIMain)("uiCamera", uiCamera)("m_input_left", m_input_left)("m_input_right", m_input_right)(
      "Button01", Button01)("Button02", Button02)("UIAim", UIAim)("leftGuide", leftGuide)("rightGuide", rightGuide)(
      "rightPadState", rightPadState)("aimEnableColor", aimEnableColor)("aimDisableColor", aimDisableColor)(
      "aimControllerEnableColor", aimControllerEnableColor)("aimControllerDisableColor", aimControllerDisableColor)(
      "keyboardSteering", keyboardSteering);
}

// Leaves both sticks, the buttons and the guides hidden; SetController brings back the right stick
// and the buttons, not the left stick or the guides.
void PlayController::Awake() {
  // The pointer events come from the scene's event system; make sure there is one.
  events_.Reset(plat::EventSystem::Get(*scene()));
  if (auto* l = m_input_left.get()) Show(l->gameObject(), false);
  if (auto* r = m_input_right.get()) {
    Show(r->gameObject(), false);
    r->SetFinishDragEvent([this](glm::vec2 dir) { OnDragEnd(dir); });
  }
  Show(Button01.get(), false);
  Show(Button02.get(), false);
  Show(leftGuide.get(), false);
  Show(rightGuide.get(), false);
  if (plat::GameObject* b = Button01.get()) {
    auto* relay = b->GetComponent<ButtonPressRelay>();
    // A relay already on the button is reused, so one press is not reported by two of them.
    if (!relay) relay = b->AddComponent<ButtonPressRelay>();
    relay->onPressDown = [this] { OnButton01(); };
  }
  if (plat::GameObject* b = Button02.get()) {
    auto* relay = b->GetComponent<ButtonPressRelay>();
    if (!relay) relay = b->AddComponent<ButtonPressRelay>();
    relay->onPressDown = [this] { OnButton02(); };
  }
}

glm::vec3 PlayController::UiScale() const {
  const plat::GameObject* root = UIMain.get();
  return root ? root->localScale() : glm::vec3(1);
}

void PlayController::Init(plat::Camera* camera) {
  mainCamera.Reset(camera);
  initialised_ = true;
  initScale_ = UiScale();
  if (auto* r = m_input_right.get()) r->Init(uiCamera.get(), initScale_);
}

void PlayController::SetController(bool useRightPad, bool useButton01, bool useButton02, bool useAim) {
  if (auto* r = m_input_right.get()) Show(r->gameObject(), useRightPad);
  Show(Button01.get(), useButton01);
  Show(Button02.get(), useButton02);
  Show(UIAim.get(), useAim);
}

void PlayController::SetEnable(bool enable) { Show(gameObject(), enable); }

// Stop reports no lift, so a reset drops the aim without setting off an attack; clearing `move`
// keeps the last heading from lingering.
void PlayController::ResetController() {
  if (auto* r = m_input_right.get()) r->Stop();
  move = glm::vec3(0);
}

void PlayController::Update() {
  if (!controllerEvent) return;
  // The interface scale follows the screen: keep the stick's reach in step with it.
  if (initialised_ && UiScale() != initScale_) Init(mainCamera.get());

  MobileInputController* right = m_input_right.get();
  if (right && Shown(right->gameObject())) {
    // The stick's vertical axis becomes z, since aiming happens on the floor.
    move = glm::vec3(right->Horizontal, 0, right->Vertical);
    // Squared lengths are compared: the limit is 0.0025, so a stick at (0.03, 0.03), which gives
    // 0.0018, counts as at rest.
    const bool touched = glm::dot(move, move) >= kAimDeadZone * kAimDeadZone;
    if (touched) controllerEvent->OnControllerAim(move);
    // In a party the others steer while player 1 drags.
    if (party && party->on()) SteerParty();
    else if (!touched && keyboardSteering) SteerWithKeysAndPads();
  }
  // Reading the touch movement also clears it, so each stretch of dragging shifts the aim mark
  // once.
  if (right && Shown(UIAim.get()))
    if (auto* aim = UIAim->GetComponent<plat::RectTransform>()) aim->anchoredPosition += right->GetTouchScreenMove();
}

// Steers for a lone human whose touch stick is at rest. The aim goes out before the release, so a
// key let go in the same frame as a turn attacks with the new heading already reported.
void PlayController::SteerWithKeysAndPads() {
  if (!events_) events_.Reset(plat::EventSystem::Get(*scene()));
  plat::EventSystem* es = events_.get();
  // Returning here also leaves the pads unread, their start button included.
  if (es->WantsTextInput()) return;  // the keys are typing into a text field
  const plat::Keyboard& kb = es->keyboard();
  const plat::Gamepads& pads = es->pads();

  if (!pads.removedThisFrame().empty()) controllerEvent->OnControllerLost();
  // The start button is read even while the match stands still, so it can go on again.
  if (pads.AnyWentDown(plat::PadButton::Start)) controllerEvent->OnControllerPause();
  // Paused (time stands still), the menu focus may have the arrows and the d-pad.
  if (time().timeScale > 0) es->ClaimSteeringKeys();
  const glm::vec2 axes = kb.SteeringAxes();
  // Two keys at once give (1, 1), scaled to about (0.71, 0.71) so that diagonals are no stronger;
  // zero is left alone because normalising it would divide by zero.
  glm::vec2 steer = axes == glm::vec2(0) ? axes : glm::normalize(axes);
  // A pad steers when the keys do not: the first pad leaning past the dead zone.
  for (const plat::Gamepad& pad : pads.connected()) {
    if (steer != glm::vec2(0)) break;
    steer = pad.Steering();
  }
  if (glm::dot(steer, steer) >= kAimDeadZone * kAimDeadZone) {
    move = glm::vec3(steer.x, 0, steer.y);
    controllerEvent->OnControllerAim(move);
  }
  // The release carries no knob offset; the listener has the heading from earlier OnControllerAim
  // calls.
  if (kb.WentUp(plat::Key::Space) || pads.AnyWentUp(plat::PadButton::South)) OnDragEnd(glm::vec2(0));
}

namespace {
// Opposite keys cancel out, so left and right held together give no sideways part.
glm::vec2 KeyAxes(const plat::Keyboard& kb, plat::Key left, plat::Key right, plat::Key up, plat::Key down) {
  glm::vec2 d(0);
  if (kb.IsDown(right)) d.x += 1;
  if (kb.IsDown(left)) d.x -= 1;
  if (kb.IsDown(up)) d.y += 1;
  if (kb.IsDown(down)) d.y -= 1;
  return d == glm::vec2(0) ? d : glm::normalize(d);
}
}  // namespace

// Reads each seat from its own device and reports it under its player number, counted from 1. Pads
// are unseated and seated first, so a pad that takes over a free seat steers in the same frame.
void PlayController::SteerParty() {
  if (!events_) events_.Reset(plat::EventSystem::Get(*scene()));
  plat::EventSystem* es = events_.get();
  const plat::Keyboard& kb = es->keyboard();
  const plat::Gamepads& pads = es->pads();
  using core::PartyDevice;
  // A pad pulled out frees its seat (and says whose it was); a pad nobody holds goes to the
  // first pad seat still waiting for one.
  for (int id : pads.removedThisFrame())
    if (const int n = party->PlayerOfPad(id)) {
      // The seat is emptied before the listener hears of it, so the seats are already up to date
      // during that call.
      party->Seat(n)->pad = -1;
      controllerEvent->OnHumanLost(n);
    }
  for (const plat::Gamepad& pad : pads.connected()) {
    // A pad that already has a seat is passed over; otherwise it would take a second one on the
    // next frame.
    if (party->PlayerOfPad(pad.id)) continue;
    for (core::PartySeat& s : party->seats)
      if (s.device == PartyDevice::pad && s.pad < 0) {
        s.pad = pad.id;
        break;
      }
  }
  if (time().timeScale > 0) es->ClaimSteeringKeys();
  for (int n = 1; n <= party->humans(); ++n) {
    const core::PartySeat& seat = *party->Seat(n);
    glm::vec2 steer(0);
    bool letGo = false;
    using plat::Key;
    switch (seat.device) {
      case PartyDevice::keysLeft:
        steer = KeyAxes(kb, Key::A, Key::D, Key::W, Key::S);
        letGo = kb.WentUp(Key::Space);
        break;
      case PartyDevice::keysRight:
        steer = KeyAxes(kb, Key::Left, Key::Right, Key::Up, Key::Down);
        letGo = kb.WentUp(Key::Enter);
        break;
      case PartyDevice::pad:
        // When no pad is found for the seat, `steer` stays zero and `letGo` false, so the player
        // just stands idle.
        if (const plat::Gamepad* pad = pads.Find(seat.pad)) {
          if (pad->WentDown(plat::PadButton::Start)) controllerEvent->OnHumanPause(n);
          steer = pad->Steering();
          letGo = pad->WentUp(plat::PadButton::South);
        }
        break;
    }
    if (glm::dot(steer, steer) >= kAimDeadZone * kAimDeadZone) {
      // `move` has room for one heading: the touch stick's if it is off zero, otherwise that of
      // the lowest-numbered human steering this frame. The listener still gets every player's own.
      if (move == glm::vec3(0)) move = glm::vec3(steer.x, 0, steer.y);
      controllerEvent->OnHumanAim(n, glm::vec3(steer.x, 0, steer.y));
    }
    if (letGo) controllerEvent->OnHumanAimFinish(n);
  }
}

// Finishes the aim first, then reports the attack button with the aim mark's screen point, or zero
// when there is no mark. The knob offset travels as (x, y, 0) here, unlike the (x, 0, z) of the
// aim calls.
void PlayController::OnDragEnd(glm::vec2 dir) {
  if (!controllerEvent) return;
  controllerEvent->OnControllerAimFinish(glm::vec3(dir.x, dir.y, 0));
  glm::vec3 p(0);
  if (plat::GameObject* aim = UIAim.get())
    if (auto* rt = aim->GetComponent<plat::RectTransform>())
      p = glm::vec3(plat::UiWorldToScreen(uiCamera.get(), rt->position()), 0);
  controllerEvent->OnControllerButton03(p);
}

void PlayController::OnButton01() {
  if (controllerEvent) controllerEvent->OnControllerButton01();
}

void PlayController::OnButton02() {
  if (controllerEvent) controllerEvent->OnControllerButton02();
}

glm::vec3 PlayController::GetMoveKnobPoint() const {
  const auto* l = m_input_left.get();
  return l ? l->Coordinate() : glm::vec3(0);
}

// Without a right stick the answer is zero, so callers need no check of their own.
glm::vec3 PlayController::GetAttackKnobPoint() const {
  const auto* r = m_input_right.get();
  return r ? r->CoordinateNormal() : glm::vec3(0);
}

// Changes only the tint of the pad's picture; the stick itself goes on taking touches.
void PlayController::RightPadState(bool enable) {
  if (plat::Image* img = rightPadState.get()) img->color = enable ? aimControllerEnableColor : aimControllerDisableColor;
}

}  // namespace fighters
