// A fighter's description: grade, nickname, attack and defence levels.
#pragma once
#include <string>

namespace fighters {

struct PlayerInfo {
  int grade = 0;
  std::string userName;
  int attackLv = 0;
  int defenceLv = 0;
};

}  // namespace fighters
