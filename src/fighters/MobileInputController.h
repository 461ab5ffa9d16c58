// The floating on-screen stick. Where a finger lands on the pad the stick's base jumps under it;
// dragging moves the knob up to the stick's reach and gives the steering outputs; lifting the
// finger sends the stick back to rest and reports the last knob offset (the attack).
// Only the pointer that pressed the stick moves it; other fingers are ignored until it lifts.
#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/scene/camera.h"
#include "platform/scene/component.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_rect.h"

namespace fighters {

class MobileInputController : public plat::Component,
                              public plat::IPointerDownHandler,
                              public plat::IPointerUpHandler,
                              public plat::IInitializePotentialDragHandler,
                              public plat::IBeginDragHandler,
                              public plat::IDragHandler,
                              public plat::IEndDragHandler {
  BRAWLER_COMPONENT(MobileInputController)
 public:
  plat::Ref<plat::Camera> uiCamera;        // set by Init; none: the interface is drawn in pixels
  plat::Ref<plat::RectTransform> Background;  // the stick's base
  plat::Ref<plat::RectTransform> Knob;        // the stick's knob
  float Horizontal = 0;                    // -1 … 1
  float Vertical = 0;                      // -1 … 1
  glm::vec3 startBackgroundPosition{0};    // where the base sits during the current touch
  glm::vec2 PointPosition{0};              // knob offset ÷ controllerSize, length at most 1
  glm::vec2 InitPos{0};                    // the base's resting place
  glm::vec2 controllerSize{0};             // the knob's reach
  glm::vec3 dragOver{0};                   // how far the finger is beyond the reach
  glm::vec2 touchScreenPos{0};             // last touch position, screen pixels
  glm::vec2 touchScreenMove{0};            // touch movement in pixels since it was last read
  std::function<void(glm::vec2)> finishDrag;
  bool dragAdjust = false;                 // the base follows a finger dragged beyond the reach

  void Serialize(plat::Fields& f) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  void Init(plat::Camera* camera, const glm::vec3& uiScale);
  void SetEnablePad(bool enable);
  void SetFinishDragEvent(std::function<void(glm::vec2)> finish) { finishDrag = std::move(finish); }
  // The touch movement since the last call, then zero until the finger moves again.
  glm::vec2 GetTouchScreenMove();
  glm::vec3 Coordinate() const;
  glm::vec3 CoordinateNormal() const;
  // Back to rest at once, without reporting a lift.
  void Stop();

  // Whether a finger holds the stick now.
  bool isHeld() const { return activePointer_.has_value(); }

  void OnPointerDown(plat::PointerEventData& e) override;
  void OnPointerUp(plat::PointerEventData& e) override;
  void OnInitializePotentialDrag(plat::PointerEventData& e) override;
  void OnBeginDrag(plat::PointerEventData& e) override;
  void OnDrag(plat::PointerEventData& e) override;
  void OnEndDrag(plat::PointerEventData& e) override;

 private:
  bool Owns(const plat::PointerEventData& e) const { return activePointer_ && *activePointer_ == e.pointerId; }
  void ToRest();
  void RefreshOutputs();
  std::optional<int64_t> activePointer_;
  glm::vec2 restAnchored_{0};  // the base's anchored position at rest (survives screen changes)
  bool restKnown_ = false;
};

}  // namespace fighters
