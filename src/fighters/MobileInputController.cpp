/*
 * Turns one finger's pointer events into a knob offset and steering values. A press moves the base
 * under the finger and records its position; a drag measures the finger from there, limits the
 * knob and refreshes the outputs; a lift reads the last knob offset, sends the stick to rest and
 * then calls finishDrag. The id in activePointer_ decides which drag and lift events count. Init
 * has to run before a drag can steer, as controllerSize starts at zero.
 */
#include "fighters/MobileInputController.h"

#include "platform/scene/game_object.h"
#include "platform/scene/template.h"

namespace fighters {

namespace {
glm::vec2 SafeNormalize(glm::vec2 v) {
  const float l = glm::length(v);
  return l < 0.00001f ? glm::vec2(0) : v / l;
}
}  // namespace

void MobileInputController::Serialize(plat::Fields& f) {
  f("uiCamera", uiCamera)("Background", Background)("Knob", Knob)("dragAdjust", dragAdjust);
}

void MobileInputController::Awake() {
  if (plat::RectTransform* base = Background.get()) {
    // Taken before a press can move the base; ToRest puts this value back.
    restAnchored_ = base->anchoredPosition;
    restKnown_ = true;
    InitPos = glm::vec2(base->position());
  }
}

void MobileInputController::Start() {
  if (plat::RectTransform* base = Background.get()) InitPos = glm::vec2(base->position());
}

void MobileInputController::Init(plat::Camera* camera, const glm::vec3& uiScale) {
  uiCamera.Reset(camera);
  if (plat::RectTransform* base = Background.get()) {
    const plat::Rect r = base->rect();
    // Half the base's size at the interface scale, less a fifth: a base 200 wide at scale 1.5
    // gives 200 × 0.5 × 1.5 × 0.8 = 120.
    controllerSize = glm::vec2(r.width * 0.5f * uiScale.x * 0.8f, r.height * 0.5f * uiScale.y * 0.8f);
  }
}

void MobileInputController::RefreshOutputs() {
  Horizontal = PointPosition.x;
  Vertical = PointPosition.y;
}

void MobileInputController::Update() {
  RefreshOutputs();
  if (dragAdjust && activePointer_ && (dragOver.x != 0 || dragOver.y != 0)) {
    if (plat::RectTransform* base = Background.get()) {
      // With a reach of 100 and the finger at 130, dragOver is 30; after this shift the finger is
      // 100 from the base.
      base->SetPosition(base->position() + dragOver);
      startBackgroundPosition = base->position();
    }
    // The base has caught up with the finger, which is now at the edge of the reach.
    dragOver = glm::vec3(0);
  }
}

void MobileInputController::ToRest() {
  plat::RectTransform* base = Background.get();
  if (base && restKnown_) {
    base->anchoredPosition = restAnchored_;
    InitPos = glm::vec2(base->position());
  }
  // Follows the base's return, because the knob is placed at the base's new position.
  if (plat::RectTransform* knob = Knob.get(); knob && base) knob->SetPosition(base->position());
  dragOver = glm::vec3(0);
  PointPosition = glm::vec2(0);
}

void MobileInputController::OnPointerDown(plat::PointerEventData& e) {
  if (activePointer_) return;  // another finger holds the stick
  activePointer_ = e.pointerId;
  if (plat::RectTransform* base = Background.get()) {
    base->SetPosition(plat::UiScreenToWorld(uiCamera.get(), e.position));
    startBackgroundPosition = base->position();
  }
}

void MobileInputController::OnInitializePotentialDrag(plat::PointerEventData& e) {
  // The stick answers the smallest movement: no drag threshold.
  if (!activePointer_ || Owns(e)) e.useDragThreshold = false;
}

void MobileInputController::OnBeginDrag(plat::PointerEventData& e) {
  if (!Owns(e)) return;
  touchScreenPos = e.position;
  touchScreenMove = glm::vec2(0);
}

void MobileInputController::OnDrag(plat::PointerEventData& e) {
  if (!Owns(e)) return;
  touchScreenMove = e.position - touchScreenPos;
  touchScreenPos = e.position;

  glm::vec3 d = plat::UiScreenToWorld(uiCamera.get(), e.position) - startBackgroundPosition;
  d.z = 0;
  const float reach = controllerSize.x;
  const float len = glm::length(d);
  const bool beyond = len > reach;
  // A finger at (120, 160) with a reach of 100 is 200 away, so the knob stops at (60, 80) and
  // dragOver becomes the remaining (60, 80).
  const glm::vec3 k = beyond ? (len > 0 ? d * (reach / len) : glm::vec3(0)) : d;
  if (plat::RectTransform* base = Background.get())
    if (plat::RectTransform* knob = Knob.get()) knob->SetPosition(base->position() + k);
  if (controllerSize.x > 0 && controllerSize.y > 0) {
    PointPosition = glm::vec2(k.x / controllerSize.x, k.y / controllerSize.y);
    // The reach comes from the width alone, so a lower base can exceed 1 here: a knob at (0, 100)
    // with a height of 80 gives 1.25, cut back to 1.
    if (glm::length(PointPosition) > 1) PointPosition = SafeNormalize(PointPosition);
  } else {
    PointPosition = glm::vec2(0);  // not initialised: no reach, no steering
  }
  dragOver = beyond ? d - k : glm::vec3(0);
  RefreshOutputs();
}

void MobileInputController::OnEndDrag(plat::PointerEventData& e) {
  if (!Owns(e)) return;
  touchScreenMove = glm::vec2(0);
}

void MobileInputController::OnPointerUp(plat::PointerEventData& e) {
  if (!Owns(e)) return;
  activePointer_.reset();
  glm::vec2 r(0);
  // Has to be read before ToRest, which moves the knob back onto the base.
  if (plat::RectTransform* knob = Knob.get(); knob && controllerSize.x > 0)
    r = glm::vec2(knob->position() - startBackgroundPosition) / controllerSize.x;
  ToRest();
  RefreshOutputs();
  // Called last, so the receiver finds the stick released, at rest and with its outputs at zero.
  if (finishDrag) finishDrag(r);
}

glm::vec2 MobileInputController::GetTouchScreenMove() {
  const glm::vec2 m = touchScreenMove;
  touchScreenMove = glm::vec2(0);
  return m;
}

glm::vec3 MobileInputController::Coordinate() const {
  return {PointPosition.x * controllerSize.x * 1.5f, PointPosition.y * controllerSize.y * 1.5f, 0};
}

glm::vec3 MobileInputController::CoordinateNormal() const {
  const glm::vec2 n = SafeNormalize(PointPosition);
  return {n.x * controllerSize.x * 1.5f, n.y * controllerSize.y * 1.5f, 0};
}

void MobileInputController::Stop() {
  // A finger still down no longer owns the stick, so its later drags and lift are ignored and
  // finishDrag is not called.
  activePointer_.reset();
  ToRest();
  Horizontal = 0;
  Vertical = 0;
}

void MobileInputController::SetEnablePad(bool enable) {
  if (plat::RectTransform* base = Background.get()) base->gameObject()->SetActive(enable);
  if (plat::RectTransform* knob = Knob.get()) knob->gameObject()->SetActive(enable);
}

}  // namespace fighters
