// The input layer: what the window (or a test script) reports between frames, kept in order in
// one queue, and the keyboard state the game reads during a frame.
//
// Pointers are the mouse (id kMousePointerId) and fingers (their own ids). Positions are screen
// pixels from the bottom-left corner, the same as the cameras' screen points. The event system
// (ui_events.h) drains the queue at the start of each frame, before physics and Update.
#pragma once
#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// The keys the game reads. Everything else arrives as Unknown and is ignored.
enum class Key : int {
  Unknown = 0,
  Left,
  Right,
  Up,
  Down,
  W,
  A,
  S,
  D,
  Space,
  Enter,
  Backspace,
  Escape,
  Tab,
  Count
};

// The mouse's pointer id; fingers use the ids the touch screen gives them.
constexpr int64_t kMousePointerId = -1;
// The pointer the menu focus presses its button with (Enter or a pad's south button).
constexpr int64_t kFocusPointerId = -2;

// A game controller's buttons by their place on the pad (south is the bottom face button).
enum class PadButton : int {
  South = 0,
  East,
  West,
  North,
  Back,
  Start,
  LeftShoulder,
  RightShoulder,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
  Count
};

// How far a stick must lean (of its full travel) before it steers: a resting stick drifts.
constexpr float kStickDeadZone = 0.2f;

struct InputEvent {
  enum class Kind {
    PointerDown,  // a finger touches, or the left mouse button goes down
    PointerMove,  // a pressed pointer moves, or the mouse hovers
    PointerUp,    // the finger lifts, or the left button goes up
    KeyDown,
    KeyUp,
    Text,            // typed text, UTF-8
    ReleaseAllKeys,  // the window lost focus: every key counts as up, without a release edge
    PadAdded,        // a game controller was plugged in (or found at start-up)
    PadRemoved,      // it was unplugged
    PadButtonDown,
    PadButtonUp,
    PadStick,  // the left stick moved: `position` is its lean, x right, y up, -1 … 1
  };
  Kind kind = Kind::PointerMove;
  int64_t pointerId = 0;
  glm::vec2 position{0};
  Key key = Key::Unknown;
  bool repeat = false;  // KeyDown: the key is held and the system repeats it
  std::string text;
  int pad = -1;  // Pad events: the controller's id, unique while the program runs
  PadButton button = PadButton::South;
};

// Events in arrival order. The window appends; the event system takes them all once a frame.
class InputQueue {
 public:
  void PointerDown(int64_t id, glm::vec2 position);
  void PointerMove(int64_t id, glm::vec2 position);
  void PointerUp(int64_t id, glm::vec2 position);
  void KeyDown(Key key, bool repeat = false);
  void KeyUp(Key key);
  void Text(std::string utf8);
  void ReleaseAllKeys();
  void PadAdded(int pad);
  void PadRemoved(int pad);
  void PadButtonDown(int pad, PadButton button);
  void PadButtonUp(int pad, PadButton button);
  void PadStick(int pad, glm::vec2 lean);

  // Hands over the pending events and empties the queue.
  std::vector<InputEvent> Take();
  bool empty() const { return events_.empty(); }
  size_t size() const { return events_.size(); }

  // The screen the interface is laid out on, in pixels (the window's drawable size; a headless
  // default otherwise).
  glm::vec2 screenSize{1280, 720};

 private:
  void Pointer(InputEvent::Kind kind, int64_t id, glm::vec2 position);
  InputEvent& Pad(InputEvent::Kind kind, int pad);
  std::vector<InputEvent> events_;
};

// Which keys are held, and which went down or up during the current frame.
class Keyboard {
 public:
  // Forgets last frame's edges; called once a frame before the frame's key events are applied.
  void BeginFrame();
  void Apply(const InputEvent& e);
  // All keys up at once, without release edges (focus lost: no key-up will come).
  void ReleaseAll();

  bool IsDown(Key k) const { return held_[Index(k)]; }
  bool WentDown(Key k) const { return pressed_[Index(k)]; }
  bool WentUp(Key k) const { return released_[Index(k)]; }

  // The steering keys as a direction: x from Left/A and Right/D, y from Down/S and Up/W; each
  // component -1, 0 or 1 (not normalised).
  glm::vec2 SteeringAxes() const;

 private:
  static constexpr size_t kCount = static_cast<size_t>(Key::Count);
  static size_t Index(Key k) {
    const auto i = static_cast<size_t>(k);
    return i < kCount ? i : 0;
  }
  std::array<bool, kCount> held_{};
  std::array<bool, kCount> pressed_{};
  std::array<bool, kCount> released_{};
};

// One plugged-in game controller: its buttons (held, and the edges of the current frame) and the
// lean of its left stick.
struct Gamepad {
  int id = -1;
  glm::vec2 stick{0};
  bool IsDown(PadButton b) const { return held[Index(b)]; }
  bool WentDown(PadButton b) const { return pressed[Index(b)]; }
  bool WentUp(PadButton b) const { return released[Index(b)]; }
  // Where the pad steers, as a drag of the on-screen stick does: the stick's lean past the dead
  // zone, scaled back to 0 … 1 so a light lean steers slowly and a full one at full length; the
  // d-pad steers at full length when the stick rests.
  glm::vec2 Steering() const;

  static constexpr size_t kCount = static_cast<size_t>(PadButton::Count);
  static size_t Index(PadButton b) { return static_cast<size_t>(b) < kCount ? static_cast<size_t>(b) : 0; }
  std::array<bool, kCount> held{};
  std::array<bool, kCount> pressed{};
  std::array<bool, kCount> released{};
};

// The plugged-in controllers in the order they came, and which came or went this frame.
class Gamepads {
 public:
  void BeginFrame();
  void Apply(const InputEvent& e);
  // All buttons up and sticks at rest, without release edges (focus lost).
  void ReleaseAll();

  const std::vector<Gamepad>& connected() const { return pads_; }
  const Gamepad* Find(int id) const;
  bool AnyWentDown(PadButton b) const;
  bool AnyWentUp(PadButton b) const;
  const std::vector<int>& addedThisFrame() const { return added_; }
  const std::vector<int>& removedThisFrame() const { return removed_; }

 private:
  Gamepad* FindMutable(int id);
  std::vector<Gamepad> pads_;
  std::vector<int> added_, removed_;
};

}  // namespace plat
