// What the touch controller reports to whoever steers with it (the match controller).
#pragma once
#include <glm/glm.hpp>

namespace fighters {

class PlayControllerEvent {
 public:
  virtual ~PlayControllerEvent() = default;
  virtual void OnControllerStand() = 0;
  virtual void OnControllerMove(const glm::vec3& dir) = 0;
  virtual void OnControllerAim(const glm::vec3& dir) = 0;
  virtual void OnControllerAimFinish(const glm::vec3& dir) = 0;
  virtual void OnControllerButton01() = 0;
  virtual void OnControllerButton02() = 0;
  virtual void OnControllerButton03(const glm::vec3& pos) = 0;
  // A pad's start button: pause, or go on when paused.
  virtual void OnControllerPause() {}
  // A game controller was unplugged while the panel was in use.
  virtual void OnControllerLost() {}
  // In a party, human n (1 …) steers with their own device, lets go (the attack), presses
  // start, or had their pad pulled out.
  virtual void OnHumanAim(int /*player*/, const glm::vec3& /*dir*/) {}
  virtual void OnHumanAimFinish(int /*player*/) {}
  virtual void OnHumanPause(int /*player*/) {}
  virtual void OnHumanLost(int /*player*/) {}
};

}  // namespace fighters
