/*
 * Binds each tuning field to a string key through one chain of calls on the same plat::Fields.
 */
#include "core/GameConfig.h"


namespace core {

void GameConfig::Serialize(plat::Fields& f) {
  // Stored values are matched by these strings, so a member can be renamed freely but its key
  // cannot.
  f("tournamentRefreshTime", tournamentRefreshTime)("GameResultReward", GameResultReward)(
      "beginnerGameCount", beginnerGameCount)("beginnerForceReduce", beginnerForceReduce)(
      "beginnerForceAdd", beginnerForceAdd)("aiAttackDistance", aiAttackDistance)(
      "aiAttackDistanceProb", aiAttackDistanceProb)("TeamSurvivalModeRespawnTime", TeamSurvivalModeRespawnTime)(
      "stageRescueHops", stageRescueHops)("stageRescuePushForce", stageRescuePushForce)(
      "UnlockGradeStageMode", UnlockGradeStageMode)("UnlockGradeTeamSurvival", UnlockGradeTeamSurvival)(
      "UnlockGradeTowerDefence", UnlockGradeTowerDefence);
}

}  // namespace core
