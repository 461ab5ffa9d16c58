// A fighter's description: grade, nickname, attack and defence levels (and in a party, whose
// fighter it is).
#pragma once
#include <string>

namespace fighters {

struct PlayerInfo {
  int grade = 0;
  std::string userName;
  int attackLv = 0;
  int defenceLv = 0;
  int partyPlayer = 0;  // a party human's player number, shown with the name; 0 otherwise
};

}  // namespace fighters
