#include "fighters/Player.h"

#include "platform/game_object.h"
#include "platform/registry.h"

namespace fighters {

REGISTER_COMPONENT(Player)

void Player::Init(int index, const match::PlayerInfo& info, const glm::vec3& position) {
  playerIndex = index;
  playerInfo = info;
  gameObject()->SetPosition(position);
}

void Player::ResetPlayer() {
  ready = false;
  moveDir = glm::vec3(0);
}

void Player::Ready(bool) { ready = true; }

}  // namespace fighters
