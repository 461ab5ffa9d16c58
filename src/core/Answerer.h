// Who answers an interface that a lower game folder declares and a higher one implements: the
// in-match display hears the match's announcements, the match keeps the items laid on the floor.
// The higher folder's manager fills the slot when it is built, with a way to reach the answerer
// (which may come and go with its scene object); an announcement made while nobody answers goes
// nowhere. Every slot is emptied when a scene is torn down.
#pragma once
#include "core/game_scene.h"

namespace core {

template <class I>
class Answerer {
 public:
  using Reach = I* (*)();
  // The answerer now, or nullptr.
  static I* Get() { return reach_ ? reach_() : nullptr; }
  static void Set(Reach reach) {
    static const bool registered = (RegisterSingletonReset([] { reach_ = nullptr; }), true);
    (void)registered;
    reach_ = reach;
  }

 private:
  static inline Reach reach_ = nullptr;
};

}  // namespace core
