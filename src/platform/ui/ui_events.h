// Pointer events of the interface and the event system that delivers them.
//
// Once a frame, at its start (the scene's input pump), the event system takes every event from
// its input queue (input.h) in order and delivers it:
// - Hit test: the topmost node under the pointer that is a pointer target. A node is a target
//   when it is active and has a visible Graphic with raycastTarget (an Image, a Text) or a
//   component with any pointer handler. Canvases are searched by sortingOrder (higher on top),
//   then creation order; within a canvas later siblings and children lie on top. RectMask nodes
//   clip their subtrees. Higher targets block lower ones even without a handler of their own.
// - An event goes to the first object, from the hit node up through its parents, that has an
//   enabled component handling it; every such component on that object receives it.
// - Pointer down: down handler, selection (ISelectHandler/IDeselectHandler), and the object that
//   will receive the drag, which gets OnInitializePotentialDrag at once.
// - Moving a pressed pointer: once it has moved pixelDragThreshold pixels from where it went down
//   (at once when the drag target turned the threshold off), OnBeginDrag then OnDrag; after that
//   OnDrag on every move. Drags always go to the object chosen at pointer down, wherever the
//   pointer is. When the drag starts on another object than the pressed one, the pressed one gets
//   its pointer up and no click.
// - Pointer up: pointer up to the pressed object; a click when the pointer is released over the
//   object that was pressed; end drag to the dragged object.
// - Enter and exit follow the hit node and its parents for every pointer; a finger exits
//   everything when it lifts, the mouse keeps hovering.
// - Keys and typed text go to the selected object's ITextInputHandler; keys also update the
//   keyboard state. Game controllers update the pads' state; a pad's east button is the back key
//   (it reads as Escape).
// - Menu focus: the arrow keys or a pad's d-pad show a focus ring on a button and move it to the
//   nearest shown button that way (a pad's first south press shows it too); Enter or the pad's
//   south button presses it (a pointer down and up at its centre, so every kind of button reacts
//   as to a tap). A button (or a text field, which Enter then opens for typing) counts while it
//   is active, interactable and not covered at its centre. The ring hides when a pointer goes
//   down; when its button goes away (a popup opened over it) it moves to the nearest one left,
//   or to the first one that shows when none is left. While a text field types the focus takes
//   no keys; while the game steers a fighter with them (it claims them every frame) it takes
//   none and no ring shows.
#pragma once
#include <glm/glm.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/input.h"
#include "platform/scene/object.h"

namespace plat {

class GameObject;
class Button;
class Canvas;
class InputField;
class Scene;

struct PointerEventData {
  int64_t pointerId = 0;
  glm::vec2 position{0};       // pixels
  glm::vec2 delta{0};          // pixels moved since the previous event of this pointer
  glm::vec2 pressPosition{0};  // where it went down
  Ref<GameObject> pointerEnter;     // the node under the pointer
  Ref<GameObject> pointerPress;     // the object that received the down
  Ref<GameObject> rawPointerPress;  // the node hit at the down
  Ref<GameObject> pointerDrag;      // the object that receives the drag
  bool pressed = false;
  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;  // a drag target may turn it off in OnInitializePotentialDrag
};

// Every handler interface derives from this, so the event system can find them all.
class IEventHandler {
 public:
  virtual ~IEventHandler() = default;
};
class IPointerDownHandler : public virtual IEventHandler {
 public:
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler : public virtual IEventHandler {
 public:
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler : public virtual IEventHandler {
 public:
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler : public virtual IEventHandler {
 public:
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler : public virtual IEventHandler {
 public:
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventHandler {
 public:
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler : public virtual IEventHandler {
 public:
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler : public virtual IEventHandler {
 public:
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler : public virtual IEventHandler {
 public:
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class ISelectHandler : public virtual IEventHandler {
 public:
  virtual void OnSelect() = 0;
};
class IDeselectHandler : public virtual IEventHandler {
 public:
  virtual void OnDeselect() = 0;
};
// Keys and typed text while the object is selected.
class ITextInputHandler : public virtual IEventHandler {
 public:
  virtual void OnTextInput(const std::string& utf8) = 0;
  virtual void OnKeyDown(Key key) = 0;
  // Whether the window should collect typed text now (a focused text field).
  virtual bool WantsTextInput() const = 0;
};

class EventSystem final : public Component {
  BRAWLER_COMPONENT(EventSystem)
 public:
  float pixelDragThreshold = 10;

  void Serialize(Fields& f) override;
  void Awake() override;
  void OnDestroy() override;

  // The scene's event system: the placed one, or a new object "EventSystem" carrying one.
  static EventSystem* Get(Scene& scene);

  InputQueue& queue() { return queue_; }
  const Keyboard& keyboard() const { return keyboard_; }
  const Gamepads& pads() const { return pads_; }

  // The game steers with the arrows and the d-pad this frame: the menu focus leaves them alone
  // until a frame passes without the claim.
  void ClaimSteeringKeys() { steeringClaimed_ = true; }
  // The button the focus ring is on, or nullptr when no ring is shown.
  GameObject* focused() const { return focusShown_ ? focused_.get() : nullptr; }
  // Shows the ring on `button` (nullptr hides it).
  void SetFocus(GameObject* button);

  // Delivers everything queued (the scene's input pump calls it at the start of each frame).
  void Pump();

  // The topmost pointer target at a screen point, or nullptr.
  GameObject* Raycast(glm::vec2 screen) const;

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* obj);
  // A selected text field wants typed text.
  bool WantsTextInput() const;
  // The pointer's state (nullptr when the pointer is unknown).
  const PointerEventData* pointer(int64_t id) const;

 private:
  std::vector<Canvas*> canvasScratch_;
  void Deliver(const InputEvent& e);
  void PointerDown(int64_t id, glm::vec2 pos);
  void PointerMove(int64_t id, glm::vec2 pos);
  void PointerUp(int64_t id, glm::vec2 pos);
  void UpdateHover(PointerEventData& d, GameObject* hit);
  void ApplyScreenSize();
  // Menu focus.
  bool Navigate(const InputEvent& e);
  void MoveFocus(glm::vec2 dir);
  bool Focusable(GameObject* o) const;
  void CollectFocusable();
  GameObject* NearestFocusable(glm::vec2 at);
  void KeepFocusValid();
  std::vector<GameObject*> focusScratch_;
  std::vector<Button*> buttonScratch_;
  std::vector<InputField*> fieldScratch_;
  Ref<GameObject> focused_;
  glm::vec2 focusAt_{0};     // where the ring was last
  bool focusShown_ = false;  // the keys or a pad are in charge of the menus
  bool steeringClaimed_ = false;
  bool navigationBlocked_ = false;  // this pump: the claim of the frame before

  InputQueue queue_;
  Keyboard keyboard_;
  Gamepads pads_;
  std::map<int64_t, PointerEventData> pointers_;
  std::map<int64_t, std::vector<Ref<GameObject>>> hovered_;
  Ref<GameObject> selected_;
  bool pumpInstalled_ = false;
  glm::vec2 appliedScreen_{0};
};

// The first object from `start` up through its parents with an enabled, active component
// implementing T, or nullptr.
template <class T>
GameObject* FindEventHandler(GameObject* start);
// Calls `fn` on every enabled component of `obj` implementing T; false when there was none.
template <class T>
bool ExecuteEvent(GameObject* obj, const std::function<void(T&)>& fn);

}  // namespace plat

#include "platform/scene/game_object.h"

namespace plat {

template <class T>
GameObject* FindEventHandler(GameObject* start) {
  for (GameObject* o = start; o; o = o->parent()) {
    if (!o->activeInHierarchy()) continue;
    for (auto& c : o->components())
      if (c->enabled() && dynamic_cast<T*>(c.get())) return o;
  }
  return nullptr;
}

template <class T>
bool ExecuteEvent(GameObject* obj, const std::function<void(T&)>& fn) {
  if (!obj || !obj->activeInHierarchy()) return false;
  // Collect first: a handler may add or remove components.
  std::vector<Ref<Component>> targets;
  for (auto& c : obj->components())
    if (c->enabled() && dynamic_cast<T*>(c.get())) targets.emplace_back(c.get());
  for (auto& r : targets)
    if (Component* c = r.get())
      if (c->enabled()) fn(*dynamic_cast<T*>(c));
  return !targets.empty();
}

}  // namespace plat
