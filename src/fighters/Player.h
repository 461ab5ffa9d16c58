// One fighter. Player index 1 is the human fighter, 2 and up are computer fighters.
// Motion, hops, attacks and pushes come with the fighters; here it keeps what the match
// controller sets and calls.
#pragma once
#include <glm/glm.hpp>

#include "match/PlayerInfo.h"
#include "platform/component.h"

namespace fighters {

class Player : public plat::Component {
  BRAWLER_COMPONENT(Player)
 public:
  int playerIndex = 0;
  int team = 0;
  match::PlayerInfo playerInfo;
  int characterNo = 0;
  bool ready = false;
  glm::vec3 moveDir{0};
  int attackCount = 0;

  void Init(int index, const match::PlayerInfo& info, const glm::vec3& position);
  void ResetPlayer();
  void Ready(bool rescue);
  void Move(const glm::vec3& dir) { moveDir = dir; }
  void Attack() { ++attackCount; }
  void SetCharacter(int no) { characterNo = no; }
  const match::PlayerInfo& GetPlayerInfo() const { return playerInfo; }
};

}  // namespace fighters
