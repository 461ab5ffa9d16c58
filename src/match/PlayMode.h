// The rules of one game mode, registered with the match controller. Each operation does nothing
// in the base; the modes fill them in.
#pragma once
#include "platform/scene/component.h"

namespace fighters { class Player; }

namespace match {

class PlayMode : public plat::Component {
 public:
  virtual void InitPlay() {}
  virtual void ContinueGame() {}
  virtual void DiePlayer(fighters::Player* diePlayer, int attackPlayerIndex) {}
  virtual void Clear() {}
  // The mode has decided the match (a continue that ends it leaves nothing to resume).
  virtual bool GameDecided() const { return false; }
  // Fighters the mode puts on the floor beside the stage's start places (team mates), for what
  // the match start stocks.
  virtual int FightersBesidePlaces() const { return 0; }
  // Someone is there to fight: the human's attack charges only then (not while the first wave
  // is still counted down on an empty floor).
  virtual bool FightOn() const { return true; }
};

}  // namespace match
