// The result of a tower defence or team survival game, read by their result screen.
#pragma once

namespace match {

struct GameResultInfoTeamTower {
  int currentWave = 0;  // the wave reached
  int bestWave = 0;     // always 0: no best wave is kept
  int getGold = 0;      // gold paid
  int addExp = 0;       // experience paid
  int prevExp = 0;      // experience before the payment
  int prevGrade = 0;    // grade before the payment
};

}  // namespace match
