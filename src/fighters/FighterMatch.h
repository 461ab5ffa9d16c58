// The running match as a fighter sees it: a fighter tells it of its death and of the human's
// push that threw someone, and asks it for the growth steps after knock-outs, the shield handed
// at a respawn, whether the fight is on, the fighters in play, the match camera and computer
// control's targets. The match controller answers it (core::Answerer<FighterMatch>); a fighter
// outside a match (the lobby's model, a bare test scene) finds none.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "core/Answerer.h"
#include "fighters/CharacterAttackKillInfo.h"

namespace plat {
class Camera;
class GameObject;
}  // namespace plat

namespace fighters {

class Player;

class FighterMatch {
 public:
  virtual void Die(Player* diePlayer, int attackPlayerIndex) = 0;
  virtual void ShowAttackResultUI(Player* enemy) = 0;
  virtual void RemoveMyAttackEnemy(Player* player) = 0;
  // Growth steps after knock-outs: entry n - 1 applies after a fighter's n-th knock-out.
  virtual const std::vector<CharacterAttackKillInfo>& KillSteps() const = 0;
  // The shield item a respawned fighter holds, when the match has one.
  virtual plat::GameObject* RespawnShield() const = 0;
  // Whether someone is there to fight (not a wave mode's countdown).
  virtual bool FightOn() const = 0;
  virtual const std::vector<Player*>& ActiveFighters() const = 0;
  virtual plat::Camera* GetCamera() const = 0;
  virtual Player* GetTargetEnemy(const Player* player) const = 0;
  virtual glm::vec3 GetAITargetPosition(const Player* player) const = 0;
  // Whether several humans play this match on one screen.
  virtual bool InParty() const = 0;

 protected:
  ~FighterMatch() = default;
};

// The match when the scene has one.
inline FighterMatch* MatchController() { return core::Answerer<FighterMatch>::Get(); }

}  // namespace fighters
