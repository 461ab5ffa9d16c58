/*
 * Collects input events in arrival order and turns them into per-frame state for the keyboard and
 * the game controllers. InputQueue only stores; its consumer calls Take once a frame and feeds the
 * key and pad events to Keyboard::Apply and Gamepads::Apply. Both keep held flags, which last
 * until an up or ReleaseAll, and edge flags, which BeginFrame clears, so BeginFrame has to run
 * before the frame's events are applied. An edge is set only when the held flag really changes.
 */
#include "platform/ui/input.h"

#include <algorithm>

namespace plat {

void InputQueue::Pointer(InputEvent::Kind kind, int64_t id, glm::vec2 position) {
  InputEvent e;
  e.kind = kind;
  e.pointerId = id;
  e.position = position;
  events_.push_back(std::move(e));
}

void InputQueue::PointerDown(int64_t id, glm::vec2 position) { Pointer(InputEvent::Kind::PointerDown, id, position); }
void InputQueue::PointerMove(int64_t id, glm::vec2 position) { Pointer(InputEvent::Kind::PointerMove, id, position); }
void InputQueue::PointerUp(int64_t id, glm::vec2 position) { Pointer(InputEvent::Kind::PointerUp, id, position); }

void InputQueue::KeyDown(Key key, bool repeat) {
  InputEvent e;
  e.kind = InputEvent::Kind::KeyDown;
  e.key = key;
  e.repeat = repeat;
  events_.push_back(std::move(e));
}

void InputQueue::KeyUp(Key key) {
  InputEvent e;
  e.kind = InputEvent::Kind::KeyUp;
  e.key = key;
  events_.push_back(std::move(e));
}

void InputQueue::Text(std::string utf8) {
  InputEvent e;
  e.kind = InputEvent::Kind::Text;
  e.text = std::move(utf8);
  events_.push_back(std::move(e));
}

void InputQueue::ReleaseAllKeys() {
  InputEvent e;
  e.kind = InputEvent::Kind::ReleaseAllKeys;
  events_.push_back(std::move(e));
}

void InputQueue::PadAdded(int pad) { Pad(InputEvent::Kind::PadAdded, pad); }
void InputQueue::PadRemoved(int pad) { Pad(InputEvent::Kind::PadRemoved, pad); }
void InputQueue::PadButtonDown(int pad, PadButton button) { Pad(InputEvent::Kind::PadButtonDown, pad).button = button; }
void InputQueue::PadButtonUp(int pad, PadButton button) { Pad(InputEvent::Kind::PadButtonUp, pad).button = button; }
void InputQueue::PadStick(int pad, glm::vec2 lean) { Pad(InputEvent::Kind::PadStick, pad).position = lean; }

// The reference points into events_ and lasts only until the next append, so callers fill in the
// button or lean at once.
InputEvent& InputQueue::Pad(InputEvent::Kind kind, int pad) {
  InputEvent e;
  e.kind = kind;
  e.pad = pad;
  events_.push_back(std::move(e));
  return events_.back();
}

// Swapping leaves the queue empty before the caller handles anything, so events queued while the
// batch is processed wait for the next Take.
std::vector<InputEvent> InputQueue::Take() {
  std::vector<InputEvent> out;
  out.swap(events_);
  return out;
}

void Keyboard::BeginFrame() {
  pressed_.fill(false);
  released_.fill(false);
}

// A down and an up in the same frame leave held_ false but set both edges, so a quick tap is still
// seen.
void Keyboard::Apply(const InputEvent& e) {
  const size_t i = Index(e.key);
  if (i == 0) return;  // Unknown
  if (e.kind == InputEvent::Kind::KeyDown) {
    if (!held_[i]) pressed_[i] = true;  // a repeat is no new press
    held_[i] = true;
  } else if (e.kind == InputEvent::Kind::KeyUp) {
    if (held_[i]) released_[i] = true;  // an up without a down (focus came back mid-press) is no release
    held_[i] = false;
  }
}

// A key-up arriving later finds the key not held and gives no release edge; edges already set this
// frame stay.
void Keyboard::ReleaseAll() { held_.fill(false); }

glm::vec2 Keyboard::SteeringAxes() const {
  glm::vec2 d(0);
  if (IsDown(Key::Right) || IsDown(Key::D)) d.x += 1;
  if (IsDown(Key::Left) || IsDown(Key::A)) d.x -= 1;
  if (IsDown(Key::Up) || IsDown(Key::W)) d.y += 1;
  if (IsDown(Key::Down) || IsDown(Key::S)) d.y -= 1;
  return d;
}

glm::vec2 Gamepad::Steering() const {
  const float lean = glm::length(stick);
  if (lean > kStickDeadZone) {
    // With the dead zone at 0.2, a lean of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. The cap matters on
    // diagonals: a stick at (1, 1) leans 1.41 and would otherwise steer at about 1.52.
    const float scaled = std::min(1.0f, (lean - kStickDeadZone) / (1.0f - kStickDeadZone));
    return stick / lean * scaled;
  }
  glm::vec2 d(0);
  if (IsDown(PadButton::DPadRight)) d.x += 1;
  if (IsDown(PadButton::DPadLeft)) d.x -= 1;
  if (IsDown(PadButton::DPadUp)) d.y += 1;
  if (IsDown(PadButton::DPadDown)) d.y -= 1;
  // A zero vector is returned as it is, since normalising it would divide by zero; right plus up
  // becomes (0.71, 0.71).
  return d == glm::vec2(0) ? d : glm::normalize(d);
}

void Gamepads::BeginFrame() {
  for (Gamepad& p : pads_) {
    p.pressed.fill(false);
    p.released.fill(false);
  }
  added_.clear();
  removed_.clear();
}

Gamepad* Gamepads::FindMutable(int id) {
  for (Gamepad& p : pads_)
    if (p.id == id) return &p;
  return nullptr;
}

const Gamepad* Gamepads::Find(int id) const {
  for (const Gamepad& p : pads_)
    if (p.id == id) return &p;
  return nullptr;
}

void Gamepads::Apply(const InputEvent& e) {
  using K = InputEvent::Kind;
  if (e.kind == K::PadAdded) {
    // A second report of a known pad keeps its state and is not listed as added again.
    if (FindMutable(e.pad)) return;
    Gamepad p;
    p.id = e.pad;
    pads_.push_back(p);
    added_.push_back(e.pad);
    return;
  }
  if (e.kind == K::PadRemoved) {
    const auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Gamepad& p) { return p.id == e.pad; });
    if (it == pads_.end()) return;
    pads_.erase(it);
    removed_.push_back(e.pad);
    return;
  }
  Gamepad* p = FindMutable(e.pad);
  if (!p) return;  // an event of a pad that is gone
  const size_t i = Gamepad::Index(e.button);
  if (e.kind == K::PadButtonDown) {
    if (!p->held[i]) p->pressed[i] = true;
    p->held[i] = true;
  } else if (e.kind == K::PadButtonUp) {
    if (p->held[i]) p->released[i] = true;
    p->held[i] = false;
  } else if (e.kind == K::PadStick) {
    // Clamped per axis, so the length can still reach 1.41 in a corner; Steering caps that.
    p->stick = glm::clamp(e.position, glm::vec2(-1), glm::vec2(1));
  }
}

void Gamepads::ReleaseAll() {
  for (Gamepad& p : pads_) {
    p.held.fill(false);
    p.stick = glm::vec2(0);
  }
}

bool Gamepads::AnyWentDown(PadButton b) const {
  return std::any_of(pads_.begin(), pads_.end(), [&](const Gamepad& p) { return p.WentDown(b); });
}

bool Gamepads::AnyWentUp(PadButton b) const {
  return std::any_of(pads_.begin(), pads_.end(), [&](const Gamepad& p) { return p.WentUp(b); });
}

}  // namespace plat
