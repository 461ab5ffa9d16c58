// The result of a stage game, read by the stage result screen.
#pragma once

namespace match {

struct GameResultInfoStage {
  bool clear = false;        // the stage was cleared
  bool canContinue = false;  // a continue may still be offered (when not cleared)
  int currentWave = 0;       // the wave reached
  int getGold = 0;           // gold paid by this result
  int addExp = 0;            // experience paid by this result
  int prevExp = 0;           // experience before the payment
  int prevGrade = 0;         // grade before the payment
};

}  // namespace match
