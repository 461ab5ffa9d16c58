/*
 * Collects window events into one ordered list and turns key events into per-frame keyboard state.
 * The queue only records; Keyboard changes when its owner passes events to Apply, after BeginFrame
 * has cleared the previous edges. Held keys carry over from frame to frame, while the two edge
 * arrays do not.
 */
#include "platform/ui/input.h"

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

std::vector<InputEvent> InputQueue::Take() {
  std::vector<InputEvent> out;
  // The swap leaves the queue empty, so events added while the caller works through this batch
  // wait for the next Take.
  out.swap(events_);
  return out;
}

void Keyboard::BeginFrame() {
  pressed_.fill(false);
  released_.fill(false);
}

void Keyboard::Apply(const InputEvent& e) {
  const size_t i = Index(e.key);
  if (i == 0) return;  // Unknown
  // Edges add up within a frame: a down and an up in the same batch leave both WentDown and WentUp
  // true with IsDown false, so a quick tap is not lost.
  if (e.kind == InputEvent::Kind::KeyDown) {
    if (!held_[i]) pressed_[i] = true;  // a repeat is no new press
    held_[i] = true;
  } else if (e.kind == InputEvent::Kind::KeyUp) {
    if (held_[i]) released_[i] = true;  // an up without a down (focus came back mid-press) is no release
    held_[i] = false;
  }
}

void Keyboard::ReleaseAll() { held_.fill(false); }

glm::vec2 Keyboard::SteeringAxes() const {
  // Opposite keys cancel to 0, and Right together with D still gives 1, not 2.
  glm::vec2 d(0);
  if (IsDown(Key::Right) || IsDown(Key::D)) d.x += 1;
  if (IsDown(Key::Left) || IsDown(Key::A)) d.x -= 1;
  if (IsDown(Key::Up) || IsDown(Key::W)) d.y += 1;
  if (IsDown(Key::Down) || IsDown(Key::S)) d.y -= 1;
  return d;
}

}  // namespace plat
