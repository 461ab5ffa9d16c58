// The result of a last-one-standing game, read by the result screen.
#pragma once
#include <utility>
#include <vector>

#include "fighters/PlayerInfo.h"

namespace match {

struct GameResultInfoSurvival {
  int totalPlayerNum = 0;
  int myRank = 0;
  // Eliminated fighters, first out first; the human's own info last when the human won.
  std::vector<fighters::PlayerInfo> resultList;
  int addExp = 0;
  int prevExp = 0;
  int prevGrade = 0;
  // A party's humans' ranks, player 1 first: {player number, rank}.
  std::vector<std::pair<int, int>> partyRanks;
};

}  // namespace match
