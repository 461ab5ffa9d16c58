// The running match as the stage and what lies on its floor see it: the match keeps the item
// boxes the stage drops, the mines laid and the objects thrown, so that it clears them when the
// match ends; the stage change walks the human's fighter; the towers place their health bars with
// the match camera. The match controller answers it (core::Answerer<MatchFloor>); with no match
// in the scene nobody is told.
#pragma once
#include "core/Answerer.h"

namespace fighters {
class Player;
}
namespace plat {
class Camera;
class GameObject;
}  // namespace plat

namespace arena {

class MatchFloor {
 public:
  virtual void AddItem(plat::GameObject* itemBox) = 0;
  virtual void RemoveItem(plat::GameObject* itemBox) = 0;
  virtual void AddMine(plat::GameObject* mine) = 0;
  virtual void RemoveMine(plat::GameObject* mine) = 0;
  // A thrown object leaves with the match.
  virtual void AddThrow(plat::GameObject* thrown) = 0;
  virtual fighters::Player* GetPlayerMy() const = 0;
  virtual plat::Camera* GetCamera() const = 0;

 protected:
  ~MatchFloor() = default;
};

// The match when the scene has one.
inline MatchFloor* MatchOnFloor() { return core::Answerer<MatchFloor>::Get(); }

}  // namespace arena
