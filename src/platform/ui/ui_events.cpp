/*
 * Turns the frame's queued input into calls on the scene's UI handlers, and keeps the keyboard,
 * pad, selection and menu focus state. The pump installed on the scene clears last frame's edges,
 * fits the canvases to the screen, repairs the focus, then offers each event to Navigate, unless
 * menus are blocked, and passes what is not taken to Deliver. Pointer events go by Raycast to the
 * topmost object, and the targets found at the press are kept per pointer id until the release. A
 * menu press is played as a pointer press at the button's centre, so it takes the same path as a
 * click.
 */
#include "platform/ui/ui_events.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/scene.h"
#include "platform/scene/template.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"

namespace plat {

namespace {

// A Graphic is judged by its raycast flag alone, even if it also implements a handler; other
// enabled components count when they implement one of the interfaces below.
bool IsPointerTarget(const GameObject* o) {
  for (auto& c : o->components()) {
    if (!c->enabled()) continue;
    if (auto* g = dynamic_cast<const Graphic*>(c.get())) {
      if (g->IsRaycastTarget()) return true;
      continue;
    }
    const Component* k = c.get();
    if (dynamic_cast<const IPointerDownHandler*>(k) || dynamic_cast<const IPointerUpHandler*>(k) ||
        dynamic_cast<const IPointerClickHandler*>(k) || dynamic_cast<const IPointerEnterHandler*>(k) ||
        dynamic_cast<const IPointerExitHandler*>(k) || dynamic_cast<const IInitializePotentialDragHandler*>(k) ||
        dynamic_cast<const IBeginDragHandler*>(k) || dynamic_cast<const IDragHandler*>(k) ||
        dynamic_cast<const IEndDragHandler*>(k) || dynamic_cast<const ISelectHandler*>(k))
      return true;
  }
  return false;
}

// Walks parent before children and lets each later match overwrite top, so the last one in tree
// order wins. clip and clipped are passed by value, so a mask narrows only its own subtree.
void CollectTop(GameObject* o, Rect clip, bool clipped, glm::vec2 p, GameObject*& top) {
  if (!o->activeSelf()) return;
  if (auto* rt = o->GetComponent<RectTransform>()) {
    const Rect wr = rt->WorldRect();
    if (wr.Contains(p) && (!clipped || clip.Contains(p)) && IsPointerTarget(o)) top = o;
    // The object itself was tested against the outer clip only; its own mask starts with its
    // children. Nested masks intersect, so a child must be hit inside all of them.
    if (o->GetComponent<RectMask>()) {
      clip = clipped ? clip.Intersect(wr) : wr;
      clipped = true;
    }
  }
  for (GameObject* ch : o->children()) CollectTop(ch, clip, clipped, p, top);
}

glm::vec2 CentreOf(GameObject* o) { return o->GetComponent<RectTransform>()->WorldRect().center(); }

bool Contains(const std::vector<GameObject*>& v, const GameObject* o) {
  return std::find(v.begin(), v.end(), o) != v.end();
}

}  // namespace

void EventSystem::Serialize(Fields& f) { f("pixelDragThreshold", pixelDragThreshold); }

void EventSystem::Awake() {
  scene()->SetInputPump([this] { Pump(); });
  pumpInstalled_ = true;
}

void EventSystem::OnDestroy() {
  // The pump captures this, so it must not outlive the object. The flag keeps an event system that
  // never installed one from removing another's.
  if (pumpInstalled_) scene()->SetInputPump(nullptr);
  pumpInstalled_ = false;
}

EventSystem* EventSystem::Get(Scene& scene) {
  if (auto* es = scene.FindObjectOfType<EventSystem>()) return es;
  GameObject* o = scene.CreateObject("EventSystem");
  return o->AddComponent<EventSystem>();
}

void EventSystem::ApplyScreenSize() {
  std::vector<Canvas*>& canvases = canvasScratch_;  // kept between frames: no allocation per frame
  canvases.clear();
  scene()->FindObjectsOfType(canvases, true);
  for (Canvas* c : canvases)
    if (c->screenSize != queue_.screenSize) c->SetScreenSize(queue_.screenSize);
}

void EventSystem::Pump() {
  keyboard_.BeginFrame();
  pads_.BeginFrame();
  ApplyScreenSize();
  // Decided once for the whole batch, so a field selected by one event does not change where the
  // rest of this frame's keys go.
  navigationBlocked_ = steeringClaimed_ || WantsTextInput();
  if (steeringClaimed_) focusShown_ = false;  // in play there is no ring
  // A claim covers one pump; whoever steers has to claim again before the next.
  steeringClaimed_ = false;
  KeepFocusValid();
  const std::vector<InputEvent> events = queue_.Take();
  for (const InputEvent& e : events) {
    if (!navigationBlocked_ && Navigate(e)) continue;
    Deliver(e);
  }
}

void EventSystem::Deliver(const InputEvent& e) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::PointerDown: PointerDown(e.pointerId, e.position); break;
    case K::PointerMove: PointerMove(e.pointerId, e.position); break;
    case K::PointerUp: PointerUp(e.pointerId, e.position); break;
    case K::KeyDown:
      keyboard_.Apply(e);
      ExecuteEvent<ITextInputHandler>(selected_.get(), [&](ITextInputHandler& h) { h.OnKeyDown(e.key); });
      break;
    case K::KeyUp: keyboard_.Apply(e); break;
    case K::Text:
      ExecuteEvent<ITextInputHandler>(selected_.get(), [&](ITextInputHandler& h) { h.OnTextInput(e.text); });
      break;
    case K::ReleaseAllKeys:
      keyboard_.ReleaseAll();
      pads_.ReleaseAll();
      break;
    case K::PadButtonDown:
    case K::PadButtonUp:
      pads_.Apply(e);
      // East also acts as Escape, but only in the keyboard state: the selected text handler gets
      // no OnKeyDown for it.
      if (e.button == PadButton::East) {  // the back key
        InputEvent back;
        back.kind = e.kind == K::PadButtonDown ? K::KeyDown : K::KeyUp;
        back.key = Key::Escape;
        keyboard_.Apply(back);
      }
      break;
    case K::PadAdded:
    case K::PadRemoved:
    case K::PadStick:
      pads_.Apply(e);
      break;
  }
}

// ---- Menu focus ----

bool EventSystem::Focusable(GameObject* o) const {
  if (!o || !o->activeInHierarchy()) return false;
  auto* rt = o->GetComponent<RectTransform>();
  auto* b = o->GetComponent<Button>();
  auto* field = o->GetComponent<InputField>();
  const bool pressable = (b && b->enabled() && b->interactable) || (field && field->enabled() && field->interactable);
  if (!pressable || !rt) return false;
  const Rect r = rt->WorldRect();
  if (r.size().x <= 0 || r.size().y <= 0) return false;
  // The topmost hit may be a child such as a label, so the walk goes up the parents; reaching o
  // means nothing foreign covers its centre.
  for (GameObject* hit = Raycast(r.center()); hit; hit = hit->parent())
    if (hit == o) return true;
  return false;  // covered, or off the screen
}

void EventSystem::CollectFocusable() {
  focusScratch_.clear();
  std::vector<Button*>& buttons = buttonScratch_;
  buttons.clear();
  scene()->FindObjectsOfType(buttons);
  for (Button* b : buttons)
    if (Focusable(b->gameObject())) focusScratch_.push_back(b->gameObject());
  std::vector<InputField*>& fields = fieldScratch_;
  fields.clear();
  scene()->FindObjectsOfType(fields);
  for (InputField* f : fields)
    if (Focusable(f->gameObject())) focusScratch_.push_back(f->gameObject());
}

void EventSystem::SetFocus(GameObject* button) {
  focused_.Reset(button);
  focusShown_ = button != nullptr;
  // The place is remembered so that KeepFocusValid can look for a neighbour after the button
  // itself is gone.
  if (button) focusAt_ = CentreOf(button);
}

GameObject* EventSystem::NearestFocusable(glm::vec2 at) {
  CollectFocusable();
  GameObject* best = nullptr;
  float bestD = 0;
  for (GameObject* o : focusScratch_) {
    const float d = glm::length(CentreOf(o) - at);
    if (!best || d < bestD) best = o, bestD = d;
  }
  return best;
}

void EventSystem::KeepFocusValid() {
  if (!focusShown_ || Focusable(focused_.get())) return;
  // Its button went away or was covered: the nearest one left takes the ring. While there is
  // none (a popup still coming in), the keys stay in charge and the ring comes back with one.
  focused_.Reset(NearestFocusable(focusAt_));
  if (GameObject* f = focused_.get()) focusAt_ = CentreOf(f);
}

void EventSystem::MoveFocus(glm::vec2 dir) {
  GameObject* current = focusShown_ ? focused_.get() : nullptr;
  // This branch never reads dir, which is why Navigate may pass a zero direction just to bring up
  // the ring.
  if (!current) {
    // The first press shows the ring on the button nearest the middle of the screen.
    SetFocus(NearestFocusable(focusShown_ ? focusAt_ : queue_.screenSize * 0.5f));
    return;
  }
  CollectFocusable();
  // The nearest button that way, a sideways offset counting double, so a straight neighbour wins
  // over a nearer one off to the side.
  const glm::vec2 from = CentreOf(current);
  const glm::vec2 side(-dir.y, dir.x);
  GameObject* best = nullptr;
  float bestScore = 0;
  for (GameObject* o : focusScratch_) {
    if (o == current) continue;
    const glm::vec2 d = CentreOf(o) - from;
    const float ahead = glm::dot(d, dir);
    if (ahead <= 1.0f) continue;
    // Pressing right from (100, 100): a button at (300, 100) scores 200 + 0 = 200, one at (200,
    // 180) scores 100 + 2 * 80 = 260, so the straight one wins although it is farther away.
    const float score = ahead + 2.0f * std::abs(glm::dot(d, side));
    if (!best || score < bestScore) best = o, bestScore = score;
  }
  if (best) SetFocus(best);
}

// What a key or pad press asks of a menu: the arrows and the d-pad a direction (x, y), Enter and
// south a press (z); nothing for any other event.
static glm::vec3 MenuAction(const InputEvent& e) {
  static const std::pair<Key, glm::vec3> kKeys[] = {{Key::Left, {-1, 0, 0}},
                                                    {Key::Right, {1, 0, 0}},
                                                    {Key::Up, {0, 1, 0}},
                                                    {Key::Down, {0, -1, 0}},
                                                    {Key::Enter, {0, 0, 1}}};
  static const std::pair<PadButton, glm::vec3> kPad[] = {{PadButton::DPadLeft, {-1, 0, 0}},
                                                         {PadButton::DPadRight, {1, 0, 0}},
                                                         {PadButton::DPadUp, {0, 1, 0}},
                                                         {PadButton::DPadDown, {0, -1, 0}},
                                                         {PadButton::South, {0, 0, 1}}};
  if (e.kind == InputEvent::Kind::KeyDown) {
    for (const auto& [key, act] : kKeys)
      if (key == e.key) return act;
  } else if (e.kind == InputEvent::Kind::PadButtonDown) {
    for (const auto& [button, act] : kPad)
      if (button == e.button) return act;
  }
  return glm::vec3(0);
}

// Arrow keys and the d-pad move the focus, Enter and the south button press; true when the
// event was taken (it then reaches neither the keyboard state nor the pads').
bool EventSystem::Navigate(const InputEvent& e) {
  using K = InputEvent::Kind;
  if (e.kind == K::PointerDown && e.pointerId != kFocusPointerId) {
    focusShown_ = false;  // back to pointing
    return false;
  }
  // Releases pass: the state ignores the release of a press it never saw.
  const glm::vec3 act = MenuAction(e);
  if (act == glm::vec3(0)) return false;
  const glm::vec2 dir(act.x, act.y);
  const bool press = act.z > 0;
  if (dir != glm::vec2(0)) {
    // Repeats of a held arrow do not bring up the ring, only a fresh press does; otherwise a key
    // still held from play would start the menu focus.
    if (e.kind == K::KeyDown && e.repeat && !focusShown_) return false;
    MoveFocus(dir);
    // False when nothing can be focused, so the event goes on to Deliver. With a ring shown the
    // event is used up even if no button lies that way.
    return focusShown_;
  }
  if (!press) return false;
  if (!focusShown_ || !focused_) {
    // A pad has no pointer: its first south press shows the ring; Enter without one goes on to
    // the game (the lobby's PLAY).
    if (e.kind != K::PadButtonDown) return false;
    MoveFocus(glm::vec2(0));
    return focusShown_;
  }
  GameObject* target = focused_.get();
  if (!Focusable(target)) return false;
  const glm::vec2 at = CentreOf(target);
  // Down and up together run the full press, with hover, selection and click; the up also erases
  // this pointer's entry.
  PointerDown(kFocusPointerId, at);
  PointerUp(kFocusPointerId, at);
  return true;
}

GameObject* EventSystem::Raycast(glm::vec2 screen) const {
  std::vector<Canvas*> all;
  scene()->FindObjectsOfType(all);
  std::vector<Canvas*> roots;
  for (Canvas* c : all)
    if (c->isRoot()) roots.push_back(c);
  // Ascending, so hits in higher canvases come later and replace lower ones: with orders 0 and 10,
  // the canvas at 10 wins where both are hit. Equal orders keep the order they were found in.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  GameObject* top = nullptr;
  for (Canvas* c : roots) CollectTop(c->gameObject(), Rect{}, false, screen, top);
  return top;
}

// The hovered set is the hit object and all its parents, so moving between two siblings sends an
// exit and an enter to them and nothing to their shared parent. A null hit empties the set.
void EventSystem::UpdateHover(PointerEventData& d, GameObject* hit) {
  std::vector<GameObject*> chain;
  for (GameObject* o = hit; o; o = o->parent()) chain.push_back(o);
  std::vector<Ref<GameObject>>& old = hovered_[d.pointerId];
  std::vector<GameObject*> before;
  for (auto& r : old)
    if (GameObject* o = r.get()) before.push_back(o);
  old.clear();
  for (GameObject* o : chain) old.emplace_back(o);
  d.pointerEnter.Reset(hit);
  for (GameObject* o : before)
    if (!Contains(chain, o)) ExecuteEvent<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
  for (size_t i = chain.size(); i-- > 0;)
    if (!Contains(before, chain[i]))
      ExecuteEvent<IPointerEnterHandler>(chain[i], [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
}

void EventSystem::PointerDown(int64_t id, glm::vec2 pos) {
  // Ending the old press first gives its target the up, and its drag the end, that would otherwise
  // be lost when the fields are reset below.
  if (auto it = pointers_.find(id); it != pointers_.end() && it->second.pressed) {
    PointerUp(id, it->second.position);  // a second down without an up: the first one ends here
  }
  PointerEventData& d = pointers_[id];
  d.pointerId = id;
  d.delta = glm::vec2(0);
  d.position = pos;
  d.pressPosition = pos;
  d.pressed = true;
  d.dragging = false;
  d.eligibleForClick = true;
  d.useDragThreshold = true;

  GameObject* hit = Raycast(pos);
  UpdateHover(d, hit);
  GameObject* sel = FindEventHandler<ISelectHandler>(hit);
  // Pressing where no select handler is found passes null here, which deselects the current
  // object, so a text field loses its input.
  if (sel != selected_.get()) SetSelectedGameObject(sel);

  d.rawPointerPress.Reset(hit);
  GameObject* press = FindEventHandler<IPointerDownHandler>(hit);
  if (press) {
    d.pointerPress.Reset(press);
    ExecuteEvent<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  } else {
    // With no down handler the click handler becomes the press target, because PointerUp clicks
    // only when pointerPress matches.
    d.pointerPress.Reset(FindEventHandler<IPointerClickHandler>(hit));
  }
  // The drag target may differ from the press target, as with a list around a button. It is told
  // at once, before the threshold decides whether a drag begins.
  GameObject* drag = FindEventHandler<IDragHandler>(hit);
  d.pointerDrag.Reset(drag);
  if (drag)
    ExecuteEvent<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::PointerMove(int64_t id, glm::vec2 pos) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) {
    if (id != kMousePointerId) return;  // a finger that is not down cannot hover
    it = pointers_.emplace(id, PointerEventData{}).first;
    it->second.pointerId = id;
    it->second.position = pos;
  }
  PointerEventData& d = it->second;
  d.delta = pos - d.position;
  d.position = pos;
  UpdateHover(d, Raycast(pos));
  if (!d.pressed) return;
  GameObject* drag = d.pointerDrag.get();
  if (!drag) return;
  if (!d.dragging) {
    // Measured from the press point, not the last move, so slow drags add up: at a threshold of
    // 10, three moves of 4 pixels one way begin the drag on the third, at 12.
    if (d.useDragThreshold && glm::length(pos - d.pressPosition) < pixelDragThreshold) return;
    d.dragging = true;
    ExecuteEvent<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    // When both targets are the same object the press stands, and a release over it still clicks.
    if (GameObject* press = d.pointerPress.get(); press && press != drag) {
      // Dragging something else (a list under a button) cancels the press.
      ExecuteEvent<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
      d.eligibleForClick = false;
      d.pointerPress.Reset();
    }
  }
  if (GameObject* still = d.pointerDrag.get())
    ExecuteEvent<IDragHandler>(still, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::PointerUp(int64_t id, glm::vec2 pos) {
  auto it = pointers_.find(id);
  if (it == pointers_.end() || !it->second.pressed) {
    if (id == kMousePointerId) PointerMove(id, pos);
    return;  // an up without a down (it went down before the window had focus)
  }
  // The last stretch is delivered as a move first, so a drag sees the final position. That move
  // can cancel the press, which is why pointerPress is read afterwards.
  if (pos != it->second.position) PointerMove(id, pos);
  PointerEventData& d = pointers_[id];
  d.delta = glm::vec2(0);
  GameObject* hit = Raycast(pos);
  GameObject* press = d.pointerPress.get();
  if (press) ExecuteEvent<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  GameObject* clickTarget = FindEventHandler<IPointerClickHandler>(hit);
  // A click needs the release over the same handler that took the press: down on one button and up
  // on another gives the first its up and neither a click.
  if (press && press == clickTarget && d.eligibleForClick)
    ExecuteEvent<IPointerClickHandler>(clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  if (d.dragging)
    if (GameObject* drag = d.pointerDrag.get())
      ExecuteEvent<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  d.pressed = false;
  d.dragging = false;
  d.eligibleForClick = false;
  d.pointerPress.Reset();
  d.rawPointerPress.Reset();
  d.pointerDrag.Reset();
  // The mouse lives on to hover, while a lifted finger is over nothing. Its exits go out before
  // the erase, since d refers to the erased entry.
  if (id == kMousePointerId) {
    UpdateHover(d, hit);
  } else {
    UpdateHover(d, nullptr);
    pointers_.erase(id);
    hovered_.erase(id);
  }
}

void EventSystem::SetSelectedGameObject(GameObject* obj) {
  GameObject* old = selected_.get();
  if (old == obj) return;
  // Set before the events, so a handler that asks already finds the new selection.
  selected_.Reset(obj);
  ExecuteEvent<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  ExecuteEvent<ISelectHandler>(obj, [](ISelectHandler& h) { h.OnSelect(); });
}

// While this is true Pump keeps Navigate out of the way, so arrows and Enter reach the field. A
// disabled component or an inactive object does not count.
bool EventSystem::WantsTextInput() const {
  GameObject* sel = selected_.get();
  if (!sel || !sel->activeInHierarchy()) return false;
  for (auto& c : sel->components())
    if (auto* h = dynamic_cast<const ITextInputHandler*>(c.get()); h && c->enabled() && h->WantsTextInput())
      return true;
  return false;
}

// Null for an id with no entry. A finger has one only from down to up, so the result must not be
// kept past the release.
const PointerEventData* EventSystem::pointer(int64_t id) const {
  auto it = pointers_.find(id);
  return it == pointers_.end() ? nullptr : &it->second;
}

}  // namespace plat
